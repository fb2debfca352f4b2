// The tables that come from no model equal the editor's, and every row but
// the strips' last resolves through the binding's own descriptor lookup.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/core/params/param_descriptors.h"
#include "ui/tables/k47_fixed_tables.h"

namespace {

// Undoes the packing of an id, highest byte first: 0x4D4C3031 gives "ML01".
std::string spelt(uint32_t w) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(w >> shift & 0xff);
  return s;
}

// A row as "param control field flags display learn", the parameter in hex
// and -1 for none.
std::string text(const K47ControlRow& r) {
  char param[16];
  // The typed rows write -1 for no parameter, while the hex format would give 0xFFFFFFFF, hence
  // the separate branch.
  if (r.paramId == kK47NoParameter) {
    std::snprintf(param, sizeof param, "-1");
  } else {
    std::snprintf(param, sizeof param, "0x%X", r.paramId);
  }
  std::ostringstream s;
  s << param << " " << spelt(r.controlId) << " " << spelt(r.valueFieldId) << " " << r.flags << " "
    << r.displayType << " " << spelt(r.learnSlotId);
  // None of the typed rows has this part, so a second widget turning up in a table makes its
  // comparison fail.
  if (r.secondWidgetId != 0) s << " second " << spelt(r.secondWidgetId);
  return s.str();
}

// The table is fetched through a plain function pointer. A lambda without captures converts to
// one, which lets the two channel cases fix the strip's argument.
struct TableCase {
  const char* name;
  K47FixedTable (*table)();
  std::vector<const char*> rows;
};

const TableCase kTables[] = {
    {"Toolbar",
     K47ToolbarRows,
     {"0x100 cpbp xxxx 0 0 ML01", "0x101 cpin invl 0 23 ML02", "0x102 cptr xxxx 0 0 ML03",
      "0x0 ngbt xxxx 0 0 ML04", "0x202 sens selb 0 12 ML05", "0x1 thsl thlb 0 1 ML06",
      "0x2 dcsl dclb 0 9 ML07", "0x3 acut aclb 0 8 ML08"}},
    {"IoBar", K47IoBarRows, {"0x200 ipkb ipeb 0 7 ML01", "0x201 opkb opeb 0 7 ML02"}},
    {"ChannelOne",
     [] { return K47MixerChannelRows(0); },
     {"0x400 MODT xxxx 0 0 MLXX", "0x601 HPFB PFIL 3 20 ML02", "0x804 PHAS PPHA 3 27 ML06",
      "0x800 PAN_ PPAN 1 15 ML01", "0x801 LEVL PLVL 1 3 ML05", "0x802 MUTE xxxx 0 20 ML04",
      "0x803 SOLO xxxx 0 20 ML03", "0x404 ANGL xxxx 0 0 MLXX", "-1 IRSL PIR1 15 0 MLXX"}},
    {"ChannelTwo",
     [] { return K47MixerChannelRows(1); },
     {"0x500 MODT xxxx 0 0 MLXX", "0x701 HPFB PFIL 3 20 ML02", "0x809 PHAS PPHA 3 27 ML06",
      "0x805 PAN_ PPAN 1 15 ML01", "0x806 LEVL PLVL 1 3 ML05", "0x807 MUTE xxxx 0 20 ML04",
      "0x808 SOLO xxxx 0 20 ML03", "0x504 ANGL xxxx 0 0 MLXX", "-1 IRSL PIR2 15 0 MLXX"}},
    {"Room",
     K47RoomRows,
     {"0x901 DAMP PDAM 3 31 ML06", "0x902 LCUT PLCT 3 20 ML07", "0x900 RMTG ROOM 2 32 MLXX",
      "0x80A PAN_ PPAN 1 15 ML01", "0x80B LEVL PLVL 1 3 ML05", "0x80C MUTE xxxx 0 20 ML03",
      "0x80D SOLO xxxx 0 20 ML02"}},
    {"Eq",
     K47EqRows,
     {"0xA00 BYPS xxxx 0 20 ML13", "0xA03 hifq PHIF 1 8 ML01", "0xA04 hign PHIG 1 1 ML02",
      "0xA02 hshf xxxx 0 20 MLXX", "0xA05 hmfq PHMF 1 8 ML04", "0xA06 hmgn PHMG 1 1 ML05",
      "0xA07 lmfq PLMF 1 8 ML06", "0xA08 lmgn PLMG 1 1 ML07", "0xA09 lofq PLOF 1 8 ML08",
      "0xA0A logn PLOG 1 1 ML09", "0xA0B lshf xxxx 0 20 MLXX", "0xA0C lopf PLPF 1 8 ML11",
      "0xA0D hipf PHPF 1 8 ML12"}},
    {"Master", K47MasterRows, {"0x80E LEVL PLVL 1 3 ML01"}},
};

// GoogleTest finds this overload through the type's namespace and prints the case's name;
// otherwise a failure would show the struct's raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

class FixedTables : public testing::TestWithParam<TableCase> {};

TEST_P(FixedTables, EqualTheEditorsTables) {
  const K47FixedTable t = GetParam().table();
  // Has to stop the test on a mismatch, because the loop indexes the typed rows by the table's
  // count.
  ASSERT_EQ(t.count, GetParam().rows.size());
  // The left side is a std::string, so characters are compared and not pointers. A failing row
  // does not end the loop, and the later ones are still reported.
  for (size_t i = 0; i < t.count; ++i) EXPECT_EQ(text(t.rows[i]), GetParam().rows[i]) << "row " << i;
}

TEST_P(FixedTables, EveryBoundRowResolvesThroughTheDescriptorLookup) {
  const K47FixedTable t = GetParam().table();
  for (size_t i = 0; i < t.count; ++i) {
    // Skips only the strips' IRSL row. Parameter 0, the toolbar's ngbt row, is a real id and must
    // resolve.
    if (t.rows[i].paramId == kK47NoParameter) continue;
    EXPECT_NE(QvFindParamDescriptor(t.rows[i].paramId, false, -1, -1, nullptr, nullptr), nullptr)
        << text(t.rows[i]) << " binds nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(Editor, FixedTables, testing::ValuesIn(kTables),
                         [](const testing::TestParamInfo<TableCase>& info) {
                           // The name becomes the end of the test's name, as in
                           // Editor/FixedTables.EqualTheEditorsTables/Toolbar. GoogleTest wants it
                           // unique and made of letters, digits and underscores, so a new case's
                           // name may hold no spaces.
                           return std::string(info.param.name);
                         });

}  // namespace
