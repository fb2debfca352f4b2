// The variant's pages whose placeholders the model panels replace: read
// through a PageSource (the product skin's folder of templates), filled
// with the variant's data and checked to hold every placeholder.
#pragma once

#include <set>
#include <string>

#include "tools/skin_tables/skin_tables.h"

namespace iw::skin {

class PageSource {
 public:
  virtual ~PageSource() = default;
  // The template of a page ("app-view-amp.xml"): false when there is none.
  virtual bool Read(const std::string& page, std::string& text) = 0;
};

// Templates in a folder: "<page>.in" where the page has tokens, else the
// page itself.
class FolderPages : public PageSource {
 public:
  explicit FolderPages(std::string dir) : dir_(std::move(dir)) {}
  bool Read(const std::string& page, std::string& text) override;

 private:
  std::string dir_;
};

constexpr int32_t kPageWidth = 1200;

// A block between "<!--@repeat PEDAL_COUNT-->" and "<!--@end-->" once per
// pedal slot, @NN@ the two-digit slot, @WIDTH@ the page width shared out and
// @LEFT@ the slot's left edge; @AMP_NAME_n@ the amp row's name. false with
// error for a repeat without a count or a token left without a value.
bool fillPage(const std::string& page, const std::string& text, const VariantTables& t, std::string& out,
              std::string& error);

// The ids of every element of a page.
bool pageIds(const std::string& xml, std::set<uint32_t>& ids);

}  // namespace iw::skin
