/*
 * Checks how a requested font becomes a face: the name goes through the alias table, then is
 * looked for among private and installed fonts, and otherwise a generic face is chosen by family.
 * The result records the name looked up, whether an alias was used and which step succeeded, so
 * tests can tell a real match from a fallback that happens to look alike. Private fonts and added
 * aliases belong to the running runtime, so several tests stop and restart it; each must leave it
 * started for the fixture's TearDown. The last tests cover the selection that reuses a resolved
 * face, and the small font helpers.
 */
#include "gui/toolkit/draw/font_resolver.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/toolkit/draw/font_face_table.h"
#include "gui/toolkit/draw/font_selection.h"
#include "gui/toolkit/draw/testing/bundle_builder.h"
#include "gui/toolkit/draw/tests/graphics_fixture.h"

namespace {

// For a path without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is
// returned.
std::string FileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

ZqResolvedFont Resolve(const ZqFont& font, int32_t size = 12) {
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failure
  // the caller gets whatever the result then holds, and the face name is in the message.
  ZqResolvedFont out;
  EXPECT_TRUE(ZqResolveFont(font, size, &out)) << font.faceName;
  return out;
}

class FontResolver : public ZqGraphicsTest {};

TEST_F(FontResolver, HelveticaIsLookedUpAsArialWhichTheTableMapsToLiberationSans) {
  const ZqResolvedFont r = Resolve(ZqFont("Helvetica"));
  // Two replacements happen here: the requested name becomes Arial, and the table then leads to
  // the installed family. The step is therefore kInstalled and not kFallback.
  EXPECT_EQ(r.face.lookedUp, "Arial");
  EXPECT_TRUE(r.face.aliased);
  EXPECT_EQ(r.face.step, ZqFontStep::kInstalled);
  EXPECT_EQ(r.face.family, "Liberation Sans");
  EXPECT_EQ(FileName(r.face.file), "LiberationSans-Regular.ttf");
}

TEST_F(FontResolver, LowerCaseHelveticaIsLookedUpAsWrittenAndFallsBack) {
  // The replacement of this name depends on its case. Written in lower case it matches nothing,
  // and the serif family passed along decides the fallback.
  const ZqResolvedFont r = Resolve(ZqFont("helvetica", kZqFamilyVariableSerif));
  EXPECT_EQ(r.face.lookedUp, "helvetica");
  EXPECT_FALSE(r.face.aliased);
  EXPECT_EQ(r.face.step, ZqFontStep::kFallback);
  EXPECT_EQ(r.face.family, "Liberation Serif");
}

TEST_F(FontResolver, ExactNameCheckIsCaseSensitive) {
  EXPECT_EQ(Resolve(ZqFont("Liberation Mono")).face.step, ZqFontStep::kInstalled);
  // Fontconfig itself ignores case in family names, so without an exact comparison this name would
  // count as installed.
  EXPECT_EQ(Resolve(ZqFont("liberation mono")).face.step, ZqFontStep::kFallback);
}

struct GenericCase {
  // Becomes the suffix of the test's name, where GoogleTest accepts letters and digits but no
  // spaces.
  const char* name;
  int32_t family;
  const char* expected;
};

// The fixture already derives from testing::Test, so the parameter is added through the interface
// class.
class FontResolverGeneric : public ZqGraphicsTest, public ::testing::WithParamInterface<GenericCase> {};

TEST_P(FontResolverGeneric, EmptyNameDrawsTheGenericFace) {
  // With no name the family alone decides. A value outside the known range, such as 99, gives the
  // same face as 0.
  const ZqResolvedFont r = Resolve(ZqFont("", GetParam().family));
  EXPECT_EQ(r.face.step, ZqFontStep::kFallback);
  EXPECT_EQ(r.face.family, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Families, FontResolverGeneric,
                         ::testing::Values(GenericCase{"None", 0, "Liberation Sans"},
                                           GenericCase{"FixedSerif", 1, "Liberation Mono"},
                                           GenericCase{"Fixed", 2, "Liberation Mono"},
                                           GenericCase{"VariableSerif", 3, "Liberation Serif"},
                                           GenericCase{"Variable", 4, "Liberation Sans"},
                                           GenericCase{"OutOfRange", 99, "Liberation Sans"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontResolver, WeightAboveThreeIsBold) {
  // Weights 3 and 4 stand on either side of the limit, so a shift by one in the comparison fails
  // here.
  const ZqResolvedFont regular = Resolve(ZqFont("Arial", 0, 3));
  const ZqResolvedFont bold = Resolve(ZqFont("Arial", 0, 4));
  EXPECT_FALSE(regular.face.bold);
  EXPECT_EQ(FileName(regular.face.file), "LiberationSans-Regular.ttf");
  EXPECT_TRUE(bold.face.bold);
  EXPECT_EQ(FileName(bold.face.file), "LiberationSans-Bold.ttf");
}

TEST_F(FontResolver, ItalicPicksTheItalicFace) {
  ZqFont font("Times New Roman");
  font.italic = 1;
  EXPECT_EQ(FileName(Resolve(font).face.file), "LiberationSerif-Italic.ttf");
}

TEST_F(FontResolver, MetricsComeFromWinAscentWinDescentAndTheLineHeight) {
  // Liberation Sans: winAscent 1854, winDescent 434, ascender 1854,
  // descender -434, line gap 67, 2048 units an em.
  const ZqResolvedFont r = Resolve(ZqFont("Arial"), 12);
  EXPECT_NEAR(r.ascent, 1854 * 12 / 2048.0, 1e-4);
  EXPECT_NEAR(r.descent, 434 * 12 / 2048.0, 1e-4);
  // The line height is 1854 + 434 + 67 = 2355 units, the line gap included.
  EXPECT_NEAR(r.lineSpacing, 2355 * 12 / 2048.0, 1e-4);
}

TEST_F(FontResolver, PrivateFontIsFoundExactlyOnlyOnceLoaded) {
  const ZqFont font("DejaVu Sans");
  const ZqResolvedFont before = Resolve(font);
  EXPECT_EQ(before.face.step, ZqFontStep::kFallback);
  EXPECT_EQ(before.face.family, "Liberation Sans");

  ASSERT_TRUE(ZqAddPrivateFontFile(ZqTestDejaVuSansFile()));
  // The same font is asked for again, so the earlier fallback must not be handed out once the file
  // is loaded.
  const ZqResolvedFont after = Resolve(font);
  EXPECT_EQ(after.face.step, ZqFontStep::kPrivate);
  EXPECT_EQ(after.face.family, "DejaVu Sans");
  EXPECT_EQ(after.face.file, ZqTestDejaVuSansFile());
}

TEST_F(FontResolver, PrivateFontsAreForgottenAtTheLastShutDown) {
  ASSERT_TRUE(ZqAddPrivateFontFile(ZqTestDejaVuSansFile()));
  // The fixture started the runtime once, so this single call is the last shut-down. The restart
  // also gives TearDown a start to match.
  ZqGraphicsShutdown();
  ASSERT_TRUE(ZqGraphicsStartup());
  EXPECT_EQ(Resolve(ZqFont("DejaVu Sans")).face.step, ZqFontStep::kFallback);
}

TEST_F(FontResolver, AFileThatIsNoFontIsRefused) {
  ZqTempFolder folder;
  // The file has a font's extension but plain text inside, so it has to be refused by its content.
  const std::string path = folder.File("notes.ttf");
  ASSERT_TRUE(ZqWriteFile(path, {'h', 'e', 'l', 'l', 'o', '\n'}));
  EXPECT_FALSE(ZqAddPrivateFontFile(path.c_str()));
  EXPECT_FALSE(ZqAddPrivateFontFile(folder.File("missing.ttf").c_str()));
  EXPECT_FALSE(ZqAddPrivateFontFile(""));
  EXPECT_FALSE(ZqAddPrivateFontFile(nullptr));
}

TEST_F(FontResolver, AliasRowsNameALoadedFamilyAndMayGiveAWeight) {
  ASSERT_TRUE(ZqAddPrivateFontFile(ZqTestDejaVuSansFile()));
  ASSERT_TRUE(ZqAddFaceAlias("Verdana", "DejaVu Sans"));
  const ZqResolvedFont plain = Resolve(ZqFont("Verdana"));
  EXPECT_TRUE(plain.face.aliased);
  EXPECT_EQ(plain.face.step, ZqFontStep::kPrivate);
  EXPECT_EQ(plain.face.family, "DejaVu Sans");
  EXPECT_FALSE(plain.face.bold);

  // The request carries no weight of its own; bold comes from the alias row.
  ASSERT_TRUE(ZqAddFaceAlias("Verdana Heavy", "Liberation Sans", kZqWeightBold));
  const ZqResolvedFont heavy = Resolve(ZqFont("Verdana Heavy"));
  EXPECT_EQ(heavy.face.family, "Liberation Sans");
  EXPECT_TRUE(heavy.face.bold);
  EXPECT_EQ(FileName(heavy.face.file), "LiberationSans-Bold.ttf");
}

TEST_F(FontResolver, AliasRowsEndWithTheRuntime) {
  ASSERT_TRUE(ZqAddFaceAlias("Verdana", "Liberation Mono"));
  ZqGraphicsShutdown();
  // Rows cannot be added while the runtime is stopped. After the restart the added row is gone,
  // while the built-in one for Arial is there again.
  EXPECT_FALSE(ZqAddFaceAlias("Verdana", "Liberation Mono"));
  ASSERT_TRUE(ZqGraphicsStartup());
  EXPECT_FALSE(ZqLookUpFaceAlias("Verdana").has_value());
  EXPECT_TRUE(ZqLookUpFaceAlias("Arial").has_value());
}

TEST_F(FontResolver, StartUpIsCounted) {
  // This is the second start after the fixture's, so one shut-down leaves the runtime running.
  ASSERT_TRUE(ZqGraphicsStartup());
  ZqGraphicsShutdown();
  EXPECT_TRUE(ZqGraphicsRunning());
  ZqResolvedFont r;
  EXPECT_TRUE(ZqResolveFont(ZqFont("Arial"), 12, &r));
}

// A plain TEST, since the fixture would start the runtime. It relies on earlier tests having left
// it stopped.
TEST(FontResolverStopped, NothingResolvesBeforeStartUp) {
  ZqResolvedFont r;
  EXPECT_FALSE(ZqGraphicsRunning());
  EXPECT_FALSE(ZqResolveFont(ZqFont("Arial"), 12, &r));
  EXPECT_FALSE(ZqAddPrivateFontFile(ZqTestDejaVuSansFile()));
  ZqGraphicsShutdown();  // an unmatched shut-down does nothing
  EXPECT_FALSE(ZqGraphicsRunning());
}

class FontSelection : public ZqGraphicsTest {};

TEST_F(FontSelection, SameFontWithANewSizeIsNotResolvedAgain) {
  ZqFontSelection selection;
  EXPECT_TRUE(selection.Select(ZqFont("Arial"), 12));
  // Select returns true when it had to resolve the font. A size change just rescales the metrics,
  // while a new weight needs another face and raises the count to 2.
  EXPECT_FALSE(selection.Select(ZqFont("Arial"), 24));
  EXPECT_EQ(selection.Resolutions(), 1u);
  EXPECT_NEAR(selection.Ascent(), 1854 * 24 / 2048.0, 1e-4);
  ZqFont bold("Arial", 0, kZqWeightBold);
  EXPECT_TRUE(selection.Select(bold, 24));
  EXPECT_EQ(selection.Resolutions(), 2u);
}

TEST_F(FontSelection, WithoutAFaceTheMetricsAreTheTextSize) {
  ZqFontSelection selection;
  EXPECT_EQ(selection.Ascent(), 0.0f);
  // Stopping the runtime is how the test gets a selection without a face. It is started again at
  // the end so that TearDown has a runtime to stop.
  ZqGraphicsShutdown();
  selection.Select(ZqFont("Arial"), 17);  // nothing resolves while stopped
  EXPECT_FALSE(selection.HasFace());
  EXPECT_EQ(selection.Ascent(), 17.0f);
  EXPECT_EQ(selection.Descent(), 17.0f);
  EXPECT_EQ(selection.LineSpacing(), 17.0f);
  ASSERT_TRUE(ZqGraphicsStartup());
}

TEST(ZqFontHelpers, FallbackNamesAndStyleBits) {
  EXPECT_STREQ(ZqFallbackFaceName(1), "Courier New");
  EXPECT_STREQ(ZqFallbackFaceName(2), "Courier New");
  EXPECT_STREQ(ZqFallbackFaceName(3), "Times New Roman");
  EXPECT_STREQ(ZqFallbackFaceName(0), "Arial");
  EXPECT_STREQ(ZqFallbackFaceName(-1), "Arial");
  ZqFont f;
  EXPECT_EQ(ZqFontStyle(f), 0);
  f.weight = 4;
  f.italic = 7;
  // Weight and italic set separate bits, which together give 3. Italic counts as a flag: combining
  // the raw 7 would give at least 7.
  EXPECT_EQ(ZqFontStyle(f), 3);
}

}  // namespace
