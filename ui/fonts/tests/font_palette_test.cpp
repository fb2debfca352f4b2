/*
 * Checks which font file each product font ends up with. The fixture points fontconfig at the
 * product's configuration, starts the drawing runtime and adds the aliases, in that order; FileOf
 * then resolves a font and returns the bare file name to compare. The last test leaves the runtime
 * out to see the aliases refused.
 */
#include "ui/fonts/k47_font_palette.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "gui/toolkit/draw/font_face_table.h"
#include "gui/toolkit/draw/font_resolver.h"
#include "gui/toolkit/draw/graphics_runtime.h"

namespace {

// For "/a/b.ttf" rfind gives 2 and the result is "b.ttf". Without a slash, npos + 1 wraps to 0 and
// the whole string is returned.
std::string FileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

class ProductFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the runtime starts; the 1 overwrites a value inherited from the environment.
    setenv("FONTCONFIG_FILE", IW_PRODUCT_FONTS_CONF, 1);
    ASSERT_TRUE(ZqGraphicsStartup());
    ASSERT_TRUE(K47AddProductFaceAliases());
  }
  void TearDown() override { ZqGraphicsShutdown(); }

  static std::string FileOf(const ZqFont& font) {
    ZqResolvedFont out;
    // EXPECT and not ASSERT, because ASSERT needs a function returning void.
    EXPECT_TRUE(ZqResolveFont(font, 12, &out)) << font.faceName;
    EXPECT_NE(out.face.step, ZqFontStep::kFallback) << font.faceName << " fell back";
    return FileName(out.face.file);
  }
};

struct PaletteCase {
  int32_t index;
  const char* file;
};

class ProductPalette : public ProductFonts, public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(ProductPalette, FaceResolvesToTheShippedFile) {
  EXPECT_EQ(FileOf(K47PaletteFont(GetParam().index)), GetParam().file) << K47PaletteFont(GetParam().index).faceName;
}

// Entries 6 and 8 share the name "Roboto" and differ by weight alone. The index forms the test's
// name, so each may occur only once.
INSTANTIATE_TEST_SUITE_P(Faces, ProductPalette,
                         ::testing::Values(PaletteCase{0, "DejaVuSansCondensed.ttf"},
                                           PaletteCase{1, "DejaVuSansCondensed.ttf"},
                                           PaletteCase{2, "DejaVuSansCondensed-Bold.ttf"},
                                           PaletteCase{3, "LiberationSans-Regular.ttf"},
                                           PaletteCase{4, "Inter-Regular.otf"},
                                           PaletteCase{5, "Inter-Bold.otf"},
                                           PaletteCase{6, "Roboto-Regular.ttf"},
                                           PaletteCase{7, "Roboto-Medium.ttf"},
                                           PaletteCase{8, "Roboto-Bold.ttf"},
                                           PaletteCase{9, "LiberationSans-Regular.ttf"}),
                         [](const auto& info) { return "Entry" + std::to_string(info.param.index); });

TEST_F(ProductFonts, MenuFaceResolvesToDejaVuSans) { EXPECT_EQ(FileOf(K47MenuFont()), "DejaVuSans.ttf"); }

TEST_F(ProductFonts, TenthEntryCopiesHelvetica) { EXPECT_TRUE(K47PaletteFont(9) == K47PaletteFont(3)); }

// Uses no fixture, so that nothing starts the runtime. The reset drops rows that earlier tests may
// have added.
TEST(ProductFontsWithoutRuntime, AliasesAreRefused) {
  ZqResetFaceTable();
  EXPECT_FALSE(K47AddProductFaceAliases());
  EXPECT_FALSE(ZqLookUpFaceAlias("Verdana").has_value());
}

}  // namespace
