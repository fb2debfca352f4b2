// The cabinet and microphone tables equal the editor's; each cabinet's name
// is its cabinet model's display name; look-ups outside the tables find
// nothing.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "plugin/core/params/param_models.h"
#include "ui/tables/k47_cab_tables.h"

namespace {

// Compares each row as one line of text, so the order of the rows counts as well as their content,
// and a mismatch shows the whole row.
TEST(CabTable, EqualsTheEditorsTable) {
  // value: picture A, picture B, amp-page picture, dustcap
  const char* rows[kK47CabCount] = {"0: 609 610 646 0.23", "1: 607 608 647 0.23",  "2: 605 606 643 0.23",
                                    "3: 603 604 650 0.32", "4: 601 602 649 0.32",  "5: 619 620 651 0.39",
                                    "6: 621 622 644 0.23", "7: 615 616 654 0.23",  "8: 613 614 648 0.23",
                                    "9: 623 624 655 0.23", "10: 617 618 656 0.39", "11: 611 612 653 0.23"};
  for (size_t i = 0; i < kK47CabCount; ++i) {
    const K47CabRecord& r = kK47CabTable[i];
    char text[64];
    // Rounding to two decimals lets 0.23f, which is not exactly 0.23, match the typed text.
    std::snprintf(text, sizeof text, "%d: %d %d %d %.2f", r.value, r.pictureA, r.pictureB, r.ampPagePicture,
                  static_cast<double>(r.dustcap));
    EXPECT_EQ(std::string(text), rows[i]);
    char marker[8];
    // Rebuilds the marker from the row's value, padded to two digits: value 7 must carry CM07.
    std::snprintf(marker, sizeof marker, "CM%02d", r.value);
    EXPECT_EQ(r.marker, uint32_t(marker[0]) << 24 | uint32_t(marker[1]) << 16 | uint32_t(marker[2]) << 8 |
                            uint32_t(marker[3]));
  }
}

// Goes from the cabinet value to its model id, then to the entry of models.json with that
// catalogue index, whose name must equal the table's.
TEST(CabTable, NamesAreTheCabinetModelsDisplayNames) {
  std::ifstream in(std::string(IW_BUNDLE_DIR) + "/models.json");
  Json::Value models;
  in >> models;
  for (const K47CabRecord& r : kK47CabTable) {
    const int32_t model = QvCabTypeToModelId(r.value);
    std::string name;
    for (const Json::Value& m : models["models"]) {
      // Without a matching entry the name stays empty, and the comparison below fails, as the
      // table's names are not empty.
      if (m["catalogIndex"].asInt() == model) name = m["name"].asString();
    }
    EXPECT_EQ(r.name, name) << "cabinet value " << r.value << ", model " << model;
  }
}

TEST(MicTable, EqualsTheEditorsTable) {
  // model id: frames, spots straight / angled right / angled left
  const char* rows[kK47MicCount] = {
      "6: 12 13 (75,104) (40,104) (110,104)", "7: 14 15 (75,103) (50,103) (100,103)",
      "8: 16 17 (75,72) (40,72) (110,72)",    "5: 10 11 (75,85) (50,85) (100,85)",
      "4: 8 9 (75,95) (44,98) (106,98)",      "1: 2 3 (75,98) (44,98) (106,98)",
      "2: 4 5 (75,93) (50,93) (100,93)",      "3: 6 7 (75,75) (38,75) (112,75)",
      "0: 0 1 (75,90) (43,90) (107,90)",      "9: 18 19 (75,90) (55,90) (95,90)"};
  for (size_t i = 0; i < kK47MicCount; ++i) {
    const K47MicRecord& r = kK47MicTable[i];
    char text[96];
    // The right pad's spot comes before the left pad's, as in the record and in the typed rows.
    std::snprintf(text, sizeof text, "%d: %d %d (%d,%d) (%d,%d) (%d,%d)", r.modelId, r.straightFrame,
                  r.angledFrame, r.straightSpot.x, r.straightSpot.y, r.angledRightSpot.x, r.angledRightSpot.y,
                  r.angledLeftSpot.x, r.angledLeftSpot.y);
    EXPECT_EQ(std::string(text), rows[i]);
    // Both thumb images are the same for every microphone, so they are checked here and left out
    // of the typed rows.
    EXPECT_EQ(r.thumbImage, 642);
    EXPECT_EQ(r.secondThumbImage, 641);
    EXPECT_NE(std::string(r.name), "");
  }
}

TEST(CabTables, LookUpsOutsideTheTablesFindNothing) {
  // 12 is the first value past the table, -1 lies below it; both must give null instead of a
  // neighbouring row.
  EXPECT_EQ(K47FindCabRecord(12), nullptr);
  EXPECT_EQ(K47FindCabRecord(-1), nullptr);
  EXPECT_EQ(K47FindCabRecord(5)->pictureA, 619);
  EXPECT_EQ(K47FindMicRecord(10), nullptr);
  EXPECT_EQ(K47FindMicRecord(9)->straightFrame, 18);
  EXPECT_STREQ(K47GetMicName(10), "Unknown Mic");
  // Model 0 is a real microphone, on the ninth row, so a zero id must not be taken for a missing
  // one.
  EXPECT_STREQ(K47GetMicName(0), K47FindMicRecord(0)->name);
}

}  // namespace
