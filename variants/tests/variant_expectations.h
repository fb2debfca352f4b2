// What each shipped variant must hold, by product name: the tests look up
// the entry of the variant they were linked with.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

struct VariantExpectations {
  const char* productName;
  uint8_t product;
  const char* presetExtensions[2];  // plain, then store
  size_t rows;
  size_t defaults;
  int32_t fixedModels[10];  // QvFixedPositionModel of codes 0-9
  std::vector<uint32_t> pedalGroups;
  std::vector<uint32_t> postGroups;
  int32_t defaultAmp;        // the model the default amplifier type plays
  int32_t defaultCabinet;    // and the cabinet of the default cabinet type
  int32_t defaultRoom;
  int32_t cabinetCatalogId;  // the default cabinet's catalogue id, for the package
};

inline const VariantExpectations& ExpectationsOf(const char* productName) {
  static const VariantExpectations kAll[] = {
      {"Vorn", 3, {"vorn", "iwv"}, 118, 142, {8, 33, 29, 30, 31, 32, 39, 34, 35, 9},
       {0x1000, 0x1100, 0x1200, 0x1300}, {0x3000, 0x3100}, 42, 69, 70, 505},
      {"Kesh", 1, {"kesh", "iwk"}, 122, 146, {8, 33, 23, 25, 26, -1, 39, 34, 37, 9},
       {0x1700, 0x1800, 0x1900}, {0x3000, 0x3400}, 12, 47, 51, 498},
      {"Ulvo", 2, {"ulvo", "iwu"}, 115, 140, {8, 33, 24, 27, 28, -1, 39, 36, 38, 9},
       {0x1600, 0x1500, 0x1400}, {0x3200, 0x3300}, 71, 48, 52, 500},
  };
  for (const VariantExpectations& e : kAll) {
    if (std::strcmp(e.productName, productName) == 0) return e;
  }
  return kAll[0];
}

// The host rows every variant begins with, in host order.
inline const std::vector<uint32_t>& CommonRowIds() {
  static const std::vector<uint32_t> ids = {
      0x200, 0x201, 0x3,   0x100, 0x101, 0x102, 0x0,   0x1,   0x2,   0x202, 0x1f000, 0x601, 0x804, 0x800,
      0x801, 0x802, 0x803, 0x701, 0x809, 0x805, 0x806, 0x807, 0x808, 0x901, 0x902,   0x80a, 0x80b, 0x80c,
      0x80d, 0x80e, 0xa00, 0xa03, 0xa04, 0xa05, 0xa06, 0xa07, 0xa08, 0xa09, 0xa0a,   0xa0c, 0xa0d};
  return ids;
}

// The defaults every variant holds besides its models' values.
inline const std::vector<uint32_t>& CommonDefaultIds() {
  static const std::vector<uint32_t> ids = [] {
    std::vector<uint32_t> v = {0x0,   0x1,   0x2,   0x3,   0x100, 0x101, 0x102, 0x200, 0x201, 0x202, 0x400,
                               0x401, 0x402, 0x403, 0x404, 0x500, 0x501, 0x502, 0x503, 0x504, 0x601, 0x701,
                               0x900, 0x901, 0x902, 0xb00, 0xb01, 0xc00, 0xc01, 0xc02, 0xc03, 0xd00};
    for (uint32_t id = 0x800; id <= 0x80e; ++id) v.push_back(id);
    for (uint32_t id = 0xa00; id <= 0xa0d; ++id) v.push_back(id);
    return v;
  }();
  return ids;
}
