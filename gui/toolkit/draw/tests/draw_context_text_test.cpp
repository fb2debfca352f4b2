/*
 * Checks text drawing and measuring through the draw context: font metrics, baseline, trimming,
 * invalid bytes, sizes and the position of each byte. Expected widths and heights come from the
 * design values of the test fonts, scaled by text size over 2048 units an em. Drawing is mostly
 * judged by comparing pixels with a second context that draws the expected text plainly. One
 * fixture starts the runtime with no fonts at all, to show what remains when no face is found.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gui/toolkit/draw/testing/bundle_builder.h"
#include "gui/toolkit/draw/tests/draw_fixture.h"

namespace {

class DrawText : public ZqDrawTest {
 protected:
  // The base SetUp creates dc_, so it has to run before a font can be selected. The tests start
  // from Arial at 12 and count one font resolution so far.
  void SetUp() override {
    ZqDrawTest::SetUp();
    dc_->SetFont(ZqFont("Arial"), 12);
    ASSERT_TRUE(dc_->Font().HasFace());
  }
  // Rows and columns that hold ink.
  static void InkBounds(const std::vector<uint32_t>& p, int* left, int* top, int* right, int* bottom) {
    *left = *top = 1 << 30;
    *right = *bottom = -1;
    // If no pixel holds ink, the bounds stay inverted, with left at 1 << 30 and right at -1.
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if ((p[static_cast<size_t>(y * kWidth + x)] >> 24) == 0) continue;
        *left = std::min(*left, x);
        *right = std::max(*right, x);
        *top = std::min(*top, y);
        *bottom = std::max(*bottom, y);
      }
    }
  }
};

TEST_F(DrawText, MetricsScaleTheFacesDesignValues) {
  // At size 12 this gives an ascent of about 10.86, a descent of 2.54 and a line spacing of 13.80.
  EXPECT_NEAR(dc_->GetFontAscent(), 1854 * 12 / 2048.0, 1e-4);
  EXPECT_EQ(dc_->GetFontAscent2(), dc_->GetFontAscent());
  EXPECT_NEAR(dc_->GetFontDescent(), 434 * 12 / 2048.0, 1e-4);
  EXPECT_NEAR(dc_->GetLineSpacing(), 2355 * 12 / 2048.0, 1e-4);
  dc_->SetFont(ZqFont("Arial"), 24);
  // A new size rescales the face already found, so the count stays at 1 while the ascent doubles.
  EXPECT_EQ(dc_->Font().Resolutions(), 1u);
  EXPECT_NEAR(dc_->GetFontAscent(), 1854 * 24 / 2048.0, 1e-4);
}

TEST_F(DrawText, TextSitsOnItsBaseline) {
  // The y of the point is the baseline, not the top of the text. No letter of this word descends,
  // so the lowest ink is in row 19, just above 20.
  dc_->DrawText({4, 20}, "Hill", 4, kWhite);
  int l, t, r, b;
  InkBounds(Pixels(), &l, &t, &r, &b);
  EXPECT_EQ(b, 19);   // the last row above the baseline
  EXPECT_GE(t, 10);   // cap height of 12 px Liberation Sans is about 8.6 px
  EXPECT_LE(t, 11);
  EXPECT_GE(l, 4);
  EXPECT_LE(l, 6);
}

TEST_F(DrawText, MeasureIsTheRoundedAdvanceWidth) {
  // A length of -1 reads up to the terminating NUL.
  EXPECT_EQ(dc_->MeasureText("Gain 12.5", -1), 52);
  EXPECT_EQ(dc_->MeasureText("", 0), 0);
  EXPECT_EQ(dc_->MeasureText(nullptr, 4), 0);
  EXPECT_EQ(dc_->MeasureText("Gain 12.5", 4), dc_->MeasureText("Gain", -1));
}

TEST_F(DrawText, TextEndsAtANulOrTheFirstInvalidByte) {
  const int32_t plain = dc_->MeasureText("Gain", -1);
  // The byte 0xFF cannot occur in UTF-8, so the text ends before it and the valid characters after
  // it are dropped too.
  EXPECT_EQ(dc_->MeasureText("Gain\xFF 12", 8), plain);
  EXPECT_EQ(dc_->MeasureText("Gain\xC3", 5), plain);  // a cut two-byte character
  // The string is built with its length, so the NUL and the bytes after it really are in the
  // buffer that is passed with length 8.
  EXPECT_EQ(dc_->MeasureText(std::string("Gain\0 12", 8).c_str(), 8), plain);
  dc_->DrawText({2, 20}, "Gain\xFFxyz", 8, kWhite);
  auto other = Other();
  other->SetFont(ZqFont("Arial"), 12);
  other->DrawText({2, 20}, "Gain", 4, kWhite);
  EXPECT_EQ(Pixels(), Pixels(*other));
}

TEST_F(DrawText, CharacterTrimmingKeepsTheWholeCharactersThatFit) {
  // Measured widths are rounded, so the true width may be up to half a pixel more; the extra pixel
  // leaves room for it. The assertion below makes sure that the digit still does not fit.
  const int32_t limit = dc_->MeasureText("Gain", -1) + 1;
  ASSERT_LT(limit, dc_->MeasureText("Gain 1", -1));
  dc_->DrawTextEx({2, 20}, "Gain 12.5", -1, kWhite, limit, 1, false);
  auto prefix = Other();
  prefix->SetFont(ZqFont("Arial"), 12);
  prefix->DrawText({2, 20}, "Gain", -1, kWhite);
  EXPECT_EQ(Pixels(), Pixels(*prefix));
  // The cut need not wait for a space.
  auto word = Other();
  word->SetFont(ZqFont("Arial"), 12);
  word->DrawTextEx({2, 20}, "Gainstage", -1, kWhite, limit, 1, false);
  EXPECT_EQ(Pixels(*word), Pixels(*prefix));
  // Not even one character fits: nothing.
  auto none = Other();
  none->SetFont(ZqFont("Arial"), 12);
  none->DrawTextEx({2, 20}, "Gain", -1, kWhite, 2, 1, false);
  EXPECT_EQ(Pixels(*none), std::vector<uint32_t>(kWidth * kHeight, 0));
}

TEST_F(DrawText, EllipsisTrimmingStaysWithinTheLimit) {
  dc_->DrawTextEx({2, 20}, "Gain 12.5 dB", -1, kWhite, 30, 1, true);
  int l, t, r, b;
  InkBounds(Pixels(), &l, &t, &r, &b);
  // The text starts at x = 2, so a limit of 30 allows ink up to 32. The lower bound of 22 catches
  // a cut that comes much too early.
  EXPECT_LE(r, 2 + 30);
  EXPECT_GT(r, 2 + 20);
  auto full = Other();
  full->SetFont(ZqFont("Arial"), 12);
  full->DrawText({2, 20}, "Gain 12.5 dB", -1, kWhite);
  EXPECT_NE(Pixels(), Pixels(*full));
  // A text that fits is drawn unchanged.
  auto fits = Other();
  fits->SetFont(ZqFont("Arial"), 12);
  fits->DrawTextEx({2, 20}, "Gain 12.5 dB", -1, kWhite, 200, 1, true);
  EXPECT_EQ(Pixels(*fits), Pixels(*full));
}

TEST_F(DrawText, TextIsGreyscaleAntialiasedWhateverTheShapeSetting) {
  dc_->SetAntialias(false);
  dc_->DrawText({2, 20}, "Gain", -1, kWhite);
  size_t partial = 0;
  for (uint32_t p : Pixels()) {
    // Alpha strictly between 0 and 255 marks a smoothed edge. Subpixel rendering would give the
    // channels different values, while here inked pixels must be pure white once unpremultiplied.
    partial += (p >> 24) != 0 && (p >> 24) != 255;
    EXPECT_EQ(p & 0xFFFFFF, (p >> 24) ? 0xFFFFFFu : 0u);  // no colour fringes
  }
  EXPECT_GT(partial, 10u);
}

TEST_F(DrawText, SizesOfZeroOrLessDrawNothingAndHugeOnesAreHeld) {
  dc_->SetFont(ZqFont("Arial"), 0);
  EXPECT_EQ(dc_->MeasureText("Gain", 4), 0);
  dc_->SetFont(ZqFont("Arial"), -5);
  EXPECT_EQ(dc_->MeasureText("Gain", 4), 0);
  dc_->DrawText({2, 20}, "Gain", 4, kWhite);
  EXPECT_EQ(Inked(), 0u);
  dc_->SetFont(ZqFont("Arial"), 16384);
  // 16384 is the largest size in effect, so INT32_MAX below must measure exactly the same.
  const int32_t largest = dc_->MeasureText("Gain", 4);
  EXPECT_GT(largest, 30000);
  dc_->SetFont(ZqFont("Arial"), INT32_MAX);
  EXPECT_EQ(dc_->MeasureText("Gain", 4), largest);
}

TEST_F(DrawText, ReusedLayoutsFollowCutsAndFontChanges) {
  // Measured again after each trimmed draw: a width limit or ellipsis left on a reused layout
  // would change the result.
  const int32_t full = dc_->MeasureText("Gain 12.5 dB", -1);
  dc_->DrawTextEx({2, 20}, "Gain 12.5 dB", -1, kWhite, 30, 1, false);
  EXPECT_EQ(dc_->MeasureText("Gain 12.5 dB", -1), full);
  dc_->DrawTextEx({2, 20}, "Gain 12.5 dB", -1, kWhite, 30, 1, true);
  EXPECT_EQ(dc_->MeasureText("Gain 12.5 dB", -1), full);
  dc_->SetFont(ZqFont("Arial"), 24);
  // Both widths are rounded separately, so twice the small one may differ from the large one by 1.
  EXPECT_NEAR(dc_->MeasureText("Gain 12.5 dB", -1), 2 * full, 1);
  dc_->SetFont(ZqFont("Courier New"), 24);
  // 12 * 1229 * 24 / 2048 is 172.8, which rounds to 173.
  EXPECT_EQ(dc_->MeasureText("Gain 12.5 dB", -1), 173);  // 12 advances of 1229/2048 em
}

TEST_F(DrawText, TextEffectDrawsNothing) {
  dc_->DrawTextEffect({0, 0, kWidth, kHeight}, "Gain", 4, kWhite, 0, ZqTextEffect());
  EXPECT_EQ(Inked(), 0u);
}

// A configuration without any font: nothing resolves.
class DrawTextWithoutFonts : public ::testing::Test {
 protected:
  // The configuration names a cache folder but no font folder, so fontconfig finds no fonts. The
  // variable must be set before the runtime starts, since the configuration is read from it. The
  // class does not build on the graphics fixture, which would select the test fonts.
  void SetUp() override {
    const std::string conf = folder_.File("fonts.conf");
    const std::string text = "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + folder_.Path() +
                             "/cache</cachedir></fontconfig>\n";
    ASSERT_TRUE(ZqWriteFile(conf, std::vector<uint8_t>(text.begin(), text.end())));
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    ASSERT_TRUE(ZqGraphicsStartup());
  }
  void TearDown() override { ZqGraphicsShutdown(); }
  // A member rather than a local of SetUp, so that it outlives the shut-down in TearDown.
  ZqTempFolder folder_;
};

TEST_F(DrawTextWithoutFonts, MetricsAreTheTextSizeAndTextDrawsNothing) {
  auto dc = ZqMemoryDrawContextCairo::Create({20, 20});
  ASSERT_TRUE(dc);
  EXPECT_EQ(dc->GetFontAscent(), 0.0f);  // no size selected yet
  dc->SetFont(ZqFont("Arial"), 17);
  EXPECT_FALSE(dc->Font().HasFace());
  // Without a face, ascent, descent and line spacing each take the text size itself, so layouts
  // still get a height.
  EXPECT_EQ(dc->GetFontAscent(), 17.0f);
  EXPECT_EQ(dc->GetFontDescent(), 17.0f);
  EXPECT_EQ(dc->GetLineSpacing(), 17.0f);
  EXPECT_EQ(dc->MeasureText("Gain", 4), 0);
  dc->DrawText({2, 15}, "Gain", 4, kWhite);
  ZqImageHandle snapshot(dc->CreateSnapshotImage());
  ASSERT_TRUE(snapshot);
  for (uint32_t p : snapshot->Pixels()) EXPECT_EQ(p, 0u);
}

}  // namespace

namespace {

using DrawTextPositions = DrawText;

TEST_F(DrawTextPositions, PositionsAreThePrefixesAdvances) {
  const std::string text = "Gain \xC3\xA9t\xC3\xA9 12.5";
  std::vector<double> positions;
  ASSERT_TRUE(dc_->MeasureTextPositions(text.c_str(), static_cast<int32_t>(text.size()), &positions));
  // One position per byte and one for the end: the 15 bytes here give 16 positions.
  ASSERT_EQ(positions.size(), text.size() + 1);
  EXPECT_EQ(positions[0], 0.0);
  for (size_t k = 1; k <= text.size(); ++k) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character. Byte 6 is the second half of the
    // first accented letter, so it repeats position 5, and the letter's width first shows at 7.
    if (k < text.size() && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) {
      EXPECT_EQ(positions[k], positions[k - 1]) << k;  // inside a character
      continue;
    }
    EXPECT_NEAR(positions[k], dc_->MeasureText(text.c_str(), static_cast<int32_t>(k)), 0.5) << k;
  }
  EXPECT_EQ(static_cast<int32_t>(positions.back() + 0.5), dc_->MeasureText(text.c_str(), -1));
}

TEST_F(DrawTextPositions, EveryLineStartsAtZero) {
  const std::string text = "Gain\n\nTreble";
  std::vector<double> positions;
  ASSERT_TRUE(dc_->MeasureTextPositions(text.c_str(), static_cast<int32_t>(text.size()), &positions));
  // Bytes 0 to 3 are the first word, 4 and 5 the line feeds, 6 to 11 the last word and 12 the end.
  // Positions 5 and 6 start the empty line and the last line, so both are 0.
  EXPECT_NEAR(positions[4], dc_->MeasureText("Gain", -1), 0.5);  // the line feed stands at the line's end
  EXPECT_EQ(positions[5], 0.0);
  EXPECT_EQ(positions[6], 0.0);
  EXPECT_NEAR(positions[12], dc_->MeasureText("Treble", -1), 0.5);
}

TEST_F(DrawTextPositions, ATextNotTakenWholeHasNoPositions) {
  // Starts with an element so that the test can tell a cleared vector from one left alone.
  std::vector<double> positions{1.0};
  EXPECT_FALSE(dc_->MeasureTextPositions("Gain\xFF" "x", 6, &positions));
  EXPECT_TRUE(positions.empty());
  EXPECT_FALSE(dc_->MeasureTextPositions("", 0, &positions));
  EXPECT_FALSE(dc_->MeasureTextPositions(nullptr, 3, &positions));
  // Right-to-left runs are not told.
  EXPECT_FALSE(dc_->MeasureTextPositions("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", 8, &positions));
}

}  // namespace
