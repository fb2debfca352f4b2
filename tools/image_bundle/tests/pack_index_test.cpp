/*
 * Writes small JSON indexes into a temporary folder and reads them back through readPackIndex,
 * once with good entries and once with a bad field. The good case checks the parsed entries, the
 * bad one the text left in the error string.
 */
#include "tools/image_bundle/pack_index.h"

#include <gtest/gtest.h>

#include "gui/toolkit/draw/testing/bundle_builder.h"

namespace iw::image_bundle {
namespace {

TEST(PackIndexTest, ReadsEntriesAndTheirCopies) {
  ZqTempFolder folder;
  const std::string text =
      R"({"entries": [{"id": 1000, "name": "knob", "file": "knob.png", "rows": 8, "columns": 8, "width": 384},
                      {"id": 2147484648, "name": "knob@2x", "file": "knob@2x.png", "rows": 8, "columns": 8,
                       "hires_of": 1000}]})";
  ASSERT_TRUE(ZqWriteFile(folder.File("index.json"), {text.begin(), text.end()}));
  std::vector<PackEntry> entries;
  std::string error;
  ASSERT_TRUE(readPackIndex(folder.File("index.json"), entries, error)) << error;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "knob");
  EXPECT_EQ(entries[0].rows, 8u);
  EXPECT_FALSE(entries[0].hiresOf);
  // 2147484648 is 0x80000000 + 1000, beyond a signed 32-bit integer, so the id has to be read as
  // unsigned.
  EXPECT_EQ(entries[1].id, 0x800003E8u);
  EXPECT_EQ(entries[1].hiresOf, 1000u);
}

TEST(PackIndexTest, AFieldAtFaultIsNamedWithItsEntry) {
  ZqTempFolder folder;
  const std::string text = R"({"entries": [{"id": 1, "name": "led", "file": "led.png", "rows": -1, "columns": 1}]})";
  ASSERT_TRUE(ZqWriteFile(folder.File("index.json"), {text.begin(), text.end()}));
  std::vector<PackEntry> entries;
  std::string error;
  EXPECT_FALSE(readPackIndex(folder.File("index.json"), entries, error));
  // The quotes are part of the search, so the message must quote both the entry's name and the
  // field.
  EXPECT_NE(error.find("\"led\""), std::string::npos) << error;
  EXPECT_NE(error.find("\"rows\""), std::string::npos) << error;
}

}  // namespace
}  // namespace iw::image_bundle
