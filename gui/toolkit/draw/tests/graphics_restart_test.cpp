// Plug-in instances start and stop the runtime many times in one process,
// often right after drawing text: the shut-down must wait for the font
// map's own thread rather than pull cairo's and fontconfig's state from
// under it.
#include <gtest/gtest.h>

#include <string>

#include "gui/toolkit/draw/tests/draw_fixture.h"

namespace {

TEST(GraphicsRestartSlow, ShutDownRightAfterTextIsClean) {
  ZqUseTestFonts();
  for (int round = 0; round < 150; ++round) {
    ASSERT_TRUE(ZqGraphicsStartup());
    {
      auto dc = ZqMemoryDrawContextCairo::Create({32, 16});
      ASSERT_TRUE(dc);
      // A face and size not laid out before in this round: a new font sort.
      dc->SetFont(ZqFont(round % 2 ? "Arial" : "Times New Roman", 0, round % 3 == 0 ? 4 : 2), 9 + round % 7);
      const std::string text = "Gain " + std::to_string(round);
      dc->DrawText({1, 12}, text.c_str(), static_cast<int32_t>(text.size()), kWhite);
    }
    ZqGraphicsShutdown();
  }
}

}  // namespace
