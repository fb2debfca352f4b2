// Plug-in instances start and stop the runtime many times in one process,
// often right after drawing text: the shut-down must wait for the font
// map's own thread rather than pull cairo's and fontconfig's state from
// under it.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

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

// The host draws text with fontconfig and cairo of its own, in the same
// process, before, during and after the plug-in's runtime lives.
TEST(GraphicsRestartSlow, AHostsOwnTextOutlivesOurShutDown) {
  ZqUseTestFonts();
  ASSERT_TRUE(FcInit());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 16);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  pango_layout_set_text(layout, "Host", -1);
  pango_cairo_show_layout(cr, layout);
  const int hostFonts = FcConfigGetFonts(nullptr, FcSetSystem)->nfont;

  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(ZqGraphicsStartup());
    ASSERT_TRUE(ZqAddPrivateFontFile(ZqTestDejaVuSansFile()));
    {
      auto dc = ZqMemoryDrawContextCairo::Create({32, 16});
      ASSERT_TRUE(dc);
      dc->SetFont(ZqFont("DejaVu Sans"), 10);
      dc->DrawText({1, 12}, "Gain", 4, kWhite);
    }
    // Our private font is ours alone.
    FcFontSet* hostApplicationFonts = FcConfigGetFonts(nullptr, FcSetApplication);
    EXPECT_TRUE(!hostApplicationFonts || hostApplicationFonts->nfont == 0);
    ZqGraphicsShutdown();
  }

  // The host's configuration and its live fonts are untouched.
  EXPECT_EQ(FcConfigGetFonts(nullptr, FcSetSystem)->nfont, hostFonts);
  pango_layout_set_text(layout, "Host again", -1);
  pango_cairo_show_layout(cr, layout);
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  pango_cairo_font_map_set_default(nullptr);
}

}  // namespace
