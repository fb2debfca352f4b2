/*
 * Finds a product name in a small constant table by exact, case-sensitive comparison and returns
 * the tag packed for it at compile time.
 */
#include "plugin/vst3/shell/variant_state_tag.h"

#include <cstring>

namespace {

// The first character lands in the top byte; going through uint8_t keeps a negative char from
// spreading its sign bits.
constexpr uint32_t FourCC(const char (&text)[5]) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8) | static_cast<uint8_t>(text[3]);
}

struct Tag {
  const char* product;
  uint32_t tag;
};

constexpr Tag kTags[] = {{"Vorn", FourCC("RVRN")}, {"Kesh", FourCC("RKSH")}, {"Ulvo", FourCC("RULV")}};

}  // namespace

uint32_t QvVariantStateTag(const char* productName) {
  if (productName == nullptr) return 0;
  for (const Tag& t : kTags)
    if (std::strcmp(t.product, productName) == 0) return t.tag;
  return 0;
}
