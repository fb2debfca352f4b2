/*
 * Builds the whole output of one variant in memory, as a map from file name to contents. The
 * tables come first, then for each of three pages the template is filled, its ids are checked
 * against the placeholders of its entries, and a panel is made per entry. Each step that fails
 * sets error and ends the run. The result reaches the caller only at the end.
 */
#include "tools/skin_tables/generator.h"

#include <fstream>

#include "tools/skin_tables/table_writer.h"
#include "tools/skin_tables/tooltip_writer.h"

namespace iw::skin {

namespace {

// Ties a page to its entries and to the panel size they share. The entries are borrowed from the
// tables in generate.
struct Page {
  const char* name;
  const std::vector<SkinEntry>* entries;
  PanelSize size;
};

}  // namespace

bool generate(const Json::Value& models, const std::string& variantDir, PageSource& pages, const ArtIds& art,
              Outputs& out, std::string& error) {
  out.clear();
  VariantTables t;
  if (!buildTables(models, variantDir, t, error)) return false;
  // The same division as fillPage's @WIDTH@, so that panel and placeholder agree: six pedals give
  // 1200 / 6 = 200. No pedals must not divide by zero.
  const int32_t pedalWidth =
      t.pedals.empty() ? kPageWidth : kPageWidth / static_cast<int32_t>(t.pedals.size());
  const Page list[] = {{"app-view-stompboxes.xml", &t.pedals, {pedalWidth, 370}},
                       {"app-view-postfx.xml", &t.posts, {kPageWidth / 2, 370}},
                       {"app-view-amp.xml", &t.amps, {840, 316}}};
  Outputs made;
  for (const Page& p : list) {
    std::string text, filled;
    if (!pages.Read(p.name, text)) {
      error = std::string(p.name) + ": the page has no template";
      return false;
    }
    if (!fillPage(p.name, text, t, filled, error)) return false;
    std::set<uint32_t> ids;
    if (!pageIds(filled, ids)) {
      error = std::string(p.name) + ": is no well-formed page";
      return false;
    }
    for (const SkinEntry& e : *p.entries) {
      if (ids.count(e.placeholder) == 0) {
        error = std::string(p.name) + ": placeholder '" + fourCCText(e.placeholder) + "' of " + e.model +
                " is missing from the page";
        return false;
      }
      std::string xml;
      // Entries that share a skin file keep the first panel made; xml then stays empty and nothing
      // is overwritten.
      if (made.count(e.skinFile) == 0 && !panelXml(e, p.size, art, xml, error)) return false;
      if (!xml.empty()) made[e.skinFile] = xml;
    }
    made[p.name] = filled;
  }
  made["ui_tables_" + t.variant + ".json"] = tablesJson(t);
  made["ui_tables_" + t.variant + ".cpp"] = tablesCpp(t);
  made["tooltips.json"] = tooltipsJson(t);
  out.swap(made);
  return true;
}

bool readArt(const std::string& path, ArtIds& art, std::string& error) {
  std::ifstream in(path);
  Json::Value root;
  Json::CharReaderBuilder b;
  std::string why;
  if (!in || !Json::parseFromStream(b, in, &root, &why) || !root["entries"].isArray()) {
    error = path + ": is no art manifest " + why;
    return false;
  }
  // Entries without a text name or an integer id are passed over. A name that stands twice keeps
  // its last id.
  for (const Json::Value& e : root["entries"]) {
    if (e["name"].isString() && e["id"].isInt()) art[e["name"].asString()] = e["id"].asInt();
  }
  return true;
}

}  // namespace iw::skin
