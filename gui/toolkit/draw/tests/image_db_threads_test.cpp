// The resource walk registers bundles while the UI thread asks for images
// and purges: the database's lock serialises them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "gui/toolkit/draw/testing/bundle_builder.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/tests/graphics_fixture.h"
#include "gui/toolkit/draw/zq_image_db.h"

namespace {

// Uses the fixture as it stands; the test works on the one database that ZqImageDB::Instance()
// hands to both threads.
class ImageDbThreads : public ZqGraphicsTest {};

TEST_F(ImageDbThreads, RegisteringWhileGettingAndPurging) {
  constexpr uint32_t kBundles = 40;
  constexpr uint32_t kPerBundle = 5;
  ZqTempFolder folder;
  std::vector<std::string> paths;
  for (uint32_t b = 0; b < kBundles; ++b) {
    std::vector<ZqTestBundleEntry> entries;
    for (uint32_t i = 0; i < kPerBundle; ++i) {
      // Ids run from 1 to 200 without a gap: entry 3 of bundle 2 gets 2 * 5 + 3 + 1 = 14, and its
      // pixels are 0xFF00000E. An image returned for the wrong id therefore shows in its first
      // pixel.
      const uint32_t id = b * kPerBundle + i + 1;
      entries.push_back({id, ZqEncodePng(std::vector<uint32_t>(16, 0xFF000000u | id), 4, 4)});
    }
    paths.push_back(folder.File(std::to_string(b).append(".imb")));
    ASSERT_TRUE(ZqWriteFile(paths.back(), ZqBuildBundle(entries)));
  }
  ZqImageDB* db = ZqImageDB::Instance();
  std::atomic<bool> done{false};
  std::thread walker([&] {
    for (const std::string& p : paths) db->AddBundle(p.c_str());
    done.store(true);
  });
  uint32_t found = 0;
  bool finished = false;
  while (!finished) {
    // The flag is read before the pass, not after it. True here means every AddBundle has
    // returned, so this pass must find all 200 ids; earlier passes may meet nulls and are not
    // counted.
    finished = done.load();  // one more full pass after the walk ended
    for (uint32_t id = 1; id <= kBundles * kPerBundle; ++id) {
      if (ZqImage* image = db->GetImage(id)) {
        EXPECT_EQ(image->Pixels()[0], 0xFF000000u | id);
        if (finished) ++found;
      }
    }
    db->PurgeUnused();
  }
  walker.join();
  EXPECT_EQ(found, kBundles * kPerBundle);
}

}  // namespace
