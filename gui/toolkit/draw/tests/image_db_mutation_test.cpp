// Damaged bundles of every kind: seeded mutations of a valid bundle must be
// refused or read, never crash or read outside what was allocated (the
// sanitizer builds catch that).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gui/toolkit/draw/testing/bundle_builder.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/tests/graphics_fixture.h"
#include "gui/toolkit/draw/zq_image_db.h"

namespace {

std::vector<uint8_t> Picture(uint32_t seed, uint32_t width, uint32_t height) {
  std::vector<uint32_t> p(width * height);
  for (uint32_t i = 0; i < p.size(); ++i) p[i] = (seed + i) * 2654435761u;
  return ZqEncodePng(p, width, height);
}

class ImageDbMutationSlow : public ZqGraphicsTest {};

TEST_F(ImageDbMutationSlow, SeededMutationsNeverCrash) {
  const std::vector<uint8_t> valid = ZqBuildBundle(
      {{1, Picture(1, 6, 5)}, {2, Picture(2, 9, 3), 1, 3}, {0x80000001u, Picture(3, 12, 10)}, {4, Picture(4, 2, 2)}});
  ZqTempFolder folder;
  const std::string path = folder.File("mutated.imb");
  std::mt19937 rng(0x5A51u);
  int loaded = 0;
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes = valid;
    const int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits; ++e) {
      switch (rng() % 5) {
        case 0:  // one byte anywhere
          bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
          break;
        case 1:  // a whole 32-bit field to an extreme
          if (bytes.size() >= 4) {
            const size_t at = (rng() % (bytes.size() / 4)) * 4;
            const uint32_t extremes[] = {0, 1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu,
                                         static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(rng())};
            const uint32_t v = extremes[rng() % 7];
            for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
          }
          break;
        case 2:  // cut short
          bytes.resize(rng() % (bytes.size() + 1));
          break;
        case 3:  // grown with noise
          for (uint32_t n = rng() % 64; n > 0; --n) bytes.push_back(static_cast<uint8_t>(rng()));
          break;
        default:  // a run of bits flipped
          if (!bytes.empty()) {
            const size_t at = rng() % bytes.size();
            for (size_t i = at; i < bytes.size() && i < at + 8; ++i) bytes[i] ^= static_cast<uint8_t>(rng());
          }
          break;
      }
      if (bytes.empty()) break;
    }
    ASSERT_TRUE(ZqWriteFile(path, bytes));
    ZqImageDB* db = ZqImageDB::Instance();
    db->AddBundle(path.c_str());
    db->SetHiRes(round % 2 == 1);
    for (uint32_t id : {0u, 1u, 2u, 3u, 4u, 0x80000001u}) {
      if (ZqImage* image = db->GetImage(id)) {
        ++loaded;
        EXPECT_GE(image->FrameCount(), 1u);
        EXPECT_EQ(image->Pixels().size(),
                  static_cast<size_t>(image->PixelSize().x) * static_cast<size_t>(image->PixelSize().y));
      }
    }
    ZqImageDB::Shutdown();
  }
  // Most mutations leave some entry readable: the reading paths ran too.
  EXPECT_GT(loaded, 1000);
}

}  // namespace
