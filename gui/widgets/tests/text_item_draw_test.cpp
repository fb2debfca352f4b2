/*
 * Draws a text item into a recording context and checks where each line lands, how it is trimmed
 * and clipped, and in which colour. Expected positions come from widths measured with the item's
 * own font and size through the fixture's Width, not from fixed numbers. The recorded texts, clips
 * and effects pile up over several draws, so a test that draws twice reads them by index. The last
 * argument of Draw tells whether the item is enabled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui/widgets/tests/text_fixture.h"

namespace {

using TextDraw = TextItemTest;

TEST_F(TextDraw, AnOverWideCentredLineStartsAtTheLeftEdgeWhenTrimmed) {
  item_.SetText("Presence and treble", false);
  item_.SetAlignment(kZqTextCenter, false);
  // The rectangle is exactly as wide as the first word, so the whole text cannot fit. If it were
  // 50 wide and the text 110, plain centring would start at 20 + (50 - 110) / 2 = -10; a trimmed
  // line starts at 20 instead.
  const ZqRect rect(20, 10, 20 + Width("Presence") , 40);
  item_.Draw(*dc_, rect, true);
  ASSERT_EQ(dc_->texts.size(), 1u);
  const auto& drawn = dc_->texts[0];
  EXPECT_TRUE(drawn.trimmed);
  EXPECT_EQ(drawn.at.x, rect.left);
  EXPECT_EQ(drawn.trimMode, kZqTextOverflowTrim);
  EXPECT_TRUE(drawn.ellipsis);
  // The limit is one pixel more than the rectangle's width.
  EXPECT_EQ(drawn.widthLimit, rect.right - rect.left + 1);
  EXPECT_EQ(dc_->clips, std::vector<ZqRect>{rect});
  // The depth is back at zero, so Draw has closed whatever it opened on the context.
  EXPECT_EQ(dc_->depth, 0);
}

// Right-aligned, the line would begin left of the rectangle and its width
// limit would cover all of it: nothing would ever be trimmed.
TEST_F(TextDraw, AnOverWideRightAlignedLineIsTrimmedFromTheLeftEdgeToo) {
  item_.SetText("Presence and treble", false);
  item_.SetAlignment(kZqTextRight, false);
  const ZqRect rect(20, 10, 20 + Width("Presence"), 40);
  item_.Draw(*dc_, rect, true);
  ASSERT_EQ(dc_->texts.size(), 1u);
  EXPECT_EQ(dc_->texts[0].at.x, rect.left);
  EXPECT_EQ(dc_->texts[0].widthLimit, rect.Width() + 1);
  // With trimming off, the right-alignment rule applies again and the second draw starts left of
  // the rectangle.
  item_.SetOverflowMode(kZqTextOverflowNone, 1);
  item_.Draw(*dc_, rect, true);
  EXPECT_EQ(dc_->texts[1].at.x, rect.right - Width("Presence and treble"));
}

TEST_F(TextDraw, WithoutOverflowAnOverWideCentredLineOverflowsBothSidesClipped) {
  item_.SetText("Presence and treble", false);
  item_.SetAlignment(kZqTextCenter, false);
  item_.SetOverflowMode(kZqTextOverflowNone, 1);
  // The left edge at 60 leaves room within the context for the part that sticks out, so stray ink
  // there would be seen.
  const ZqRect rect(60, 10, 60 + Width("Presence"), 40);
  item_.Draw(*dc_, rect, true);
  ASSERT_EQ(dc_->texts.size(), 1u);
  // The width difference is negative, which moves the start to the left by half the excess.
  EXPECT_EQ(dc_->texts[0].at.x, rect.left + (rect.Width() - Width("Presence and treble")) / 2);
  EXPECT_LT(dc_->texts[0].at.x, rect.left);
  EXPECT_EQ(dc_->texts[0].trimMode, 0);
  // Ink at both edges of the rectangle and nowhere outside it.
  EXPECT_TRUE(dc_->ColumnInked(rect.left) || dc_->ColumnInked(rect.left + 1));
  EXPECT_TRUE(dc_->ColumnInked(rect.right - 1) || dc_->ColumnInked(rect.right - 2));
  EXPECT_FALSE(dc_->ColumnInked(rect.left - 1));
  EXPECT_FALSE(dc_->ColumnInked(rect.right));
}

TEST_F(TextDraw, TrimmingWithoutEllipsisCutsAtACharacter) {
  item_.SetText("Presence and treble", false);
  item_.SetOverflowMode(kZqTextOverflowTrim, 0);
  item_.Draw(*dc_, ZqRect(0, 0, Width("Presence"), 30), true);
  ASSERT_EQ(dc_->texts.size(), 1u);
  EXPECT_FALSE(dc_->texts[0].ellipsis);
  EXPECT_EQ(dc_->texts[0].trimMode, 1);
}

// The low four bits choose left, centre or right (0, 1, 2) and the next four top, middle or
// bottom. The name becomes part of the test's name and must be alphanumeric.
struct PlaceCase {
  const char* name;
  uint8_t alignment;
};

class TextPlace : public TextItemTest, public ::testing::WithParamInterface<PlaceCase> {};

// Every alignment puts the first baseline where GetTextOrigin says, and
// the line where its horizontal rule says.
TEST_P(TextPlace, FirstBaselineIsTheTextOrigin) {
  const uint8_t alignment = GetParam().alignment;
  item_.SetText("Gain", false);
  item_.SetAlignment(alignment, false);
  item_.SetOffsets(3, 2);
  const ZqRect rect(10, 5, 150, 65);
  item_.Draw(*dc_, rect, true);
  ASSERT_EQ(dc_->texts.size(), 1u);
  const ZqPoint origin = item_.GetTextOrigin(rect);
  // The origin's x is the item's offset for every alignment and leaves the horizontal start out;
  // that is why only its y is used for the position.
  EXPECT_EQ(origin.x, 3);
  EXPECT_EQ(dc_->texts[0].at.y, rect.top + origin.y);
  const int32_t w = Width("Gain");
  // Indexed by the low four bits, so they must stay within 0 to 2. Alignment 0x12 picks the
  // right-hand rule, and the offset of 3 is added after it.
  const int32_t x[] = {rect.left, rect.left + (rect.Width() - w) / 2, rect.right - w};
  EXPECT_EQ(dc_->texts[0].at.x, x[alignment & 0x0F] + 3);
}

// Five combinations, in which each horizontal and each vertical choice occurs at least once.
INSTANTIATE_TEST_SUITE_P(Alignments, TextPlace,
                         ::testing::Values(PlaceCase{"LeftTop", 0x00}, PlaceCase{"CentreMiddle", 0x11},
                                           PlaceCase{"RightBottom", 0x22}, PlaceCase{"LeftBottom", 0x20},
                                           PlaceCase{"RightMiddle", 0x12}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST_F(TextDraw, WrappedLinesAreOneLineSpacingApartUntrimmed) {
  item_.SetText("Gain Treble Mid", false);
  item_.SetAlignment(kZqTextMultiLine | kZqTextRight, false);
  // Two pixels wider than "Treble", too narrow for two words together, so each word gets its own
  // line.
  const ZqRect rect(0, 0, Width("Treble") + 2, 70);
  item_.Draw(*dc_, rect, true);
  ASSERT_EQ(dc_->texts.size(), 3u);
  // Spacing and ascent are those of the context's current font, so the font is set before they are
  // read.
  dc_->SetFont(item_.GetFont(), 12);
  const float spacing = dc_->GetLineSpacing();
  const float ascent = dc_->GetFontAscent();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(dc_->texts[i].trimmed);
    // Each baseline is rounded from the exact sum, so errors do not add up. An ascent of 10.9 and
    // a spacing of 13.4 would give 11, 24 and 38; adding a rounded 13 each time would end at 37.
    EXPECT_EQ(dc_->texts[i].at.y, static_cast<int32_t>(std::floor(ascent + spacing * static_cast<float>(i) + 0.5f)));
    EXPECT_EQ(dc_->texts[i].at.x, rect.right - Width(dc_->texts[i].text.c_str()));
  }
  EXPECT_EQ(dc_->texts[1].text, "Treble");
}

TEST_F(TextDraw, DisabledTextDimsTheAlpha) {
  item_.SetColor(ZqColor(10, 20, 30, 200), false);
  item_.SetText("Gain", false);
  item_.Draw(*dc_, ZqRect(0, 0, 100, 30), false);
  item_.Draw(*dc_, ZqRect(0, 0, 100, 30), true);
  ASSERT_EQ(dc_->texts.size(), 2u);
  // The default disabled opacity scales the item's own alpha: 200 x 0.33 = 66. The colour channels
  // stay as they are.
  EXPECT_EQ(dc_->texts[0].color, ZqColor(10, 20, 30, 66));
  EXPECT_EQ(dc_->texts[1].color, ZqColor(10, 20, 30, 200));
  // Opacity is held within 0 to 1, so 2 becomes 1 and -1 makes disabled text fully transparent.
  item_.SetDisabledOpacity(2.0f);
  EXPECT_EQ(item_.GetDisabledOpacity(), 1.0f);
  item_.SetDisabledOpacity(-1.0f);
  EXPECT_EQ(item_.DrawColor(false).a, 0);
}

TEST_F(TextDraw, EffectModeHandsTheWholeTextToTheEffect) {
  item_.SetText("Gain Treble", false);
  item_.SetOffsets(4, 3);
  item_.SetAlignment(kZqTextMultiLine | kZqTextCenter, false);
  item_.SetEffect(ZqTextEffect(), true);
  item_.Draw(*dc_, ZqRect(10, 10, 30, 40), false);
  // In effect mode no line is drawn by the item. The effect gets the unwrapped text and the
  // alignment bits, and the offsets (4, 3) move both its rectangle and the clip.
  EXPECT_TRUE(dc_->texts.empty());
  ASSERT_EQ(dc_->effects.size(), 1u);
  EXPECT_EQ(dc_->effects[0].rect, ZqRect(14, 13, 34, 43));
  EXPECT_EQ(dc_->effects[0].text, "Gain Treble");
  EXPECT_EQ(dc_->effects[0].alignment, kZqTextMultiLine | kZqTextCenter);
  EXPECT_EQ(dc_->effects[0].color.a, 84);  // 255 x 0.33
  EXPECT_EQ(dc_->clips, std::vector<ZqRect>{ZqRect(14, 13, 34, 43)});
}

TEST_F(TextDraw, CopyTakesTheSettingsButNotTheEffect) {
  item_.SetText("Gain", false);
  item_.SetMaxLength(9);
  item_.SetOffsets(2, 3);
  item_.SetOverflowMode(4, 0);
  item_.SetDisabledOpacity(0.5f);
  item_.SetEffect(ZqTextEffect(), true);
  // Built with a different font, size and text, so that the matches below can only come from
  // CopyFrom.
  ZqTextItem copy(nullptr, "", ZqFont(), 8, ZqColor(), 0);
  copy.CopyFrom(item_, nullptr);
  EXPECT_EQ(std::string(copy.GetText()), "Gain");
  EXPECT_EQ(copy.GetFont(), item_.GetFont());
  EXPECT_EQ(copy.GetTextSize(), 12);
  EXPECT_EQ(copy.GetMaxLength(), 9);
  EXPECT_EQ(copy.GetOffsets(), ZqPoint(2, 3));
  EXPECT_EQ(copy.GetOverflowMode(), 4);
  EXPECT_EQ(copy.GetEllipsis(), 0);
  EXPECT_EQ(copy.GetDisabledOpacity(), 0.5f);
  // Drawn as ordinary text: the copy did not take over effect mode from its source.
  copy.Draw(*dc_, ZqRect(0, 0, 100, 30), true);
  EXPECT_TRUE(dc_->effects.empty());
  EXPECT_EQ(dc_->texts.size(), 1u);
}

TEST_F(TextDraw, FontMetricsAreRoundedPixels) {
  int32_t ascent = 0;
  int32_t descent = 0;
  // Rounded to the nearest pixel; cutting off the fraction would give 10 and 2.
  item_.GetFontMetrics(*dc_, &ascent, &descent);
  EXPECT_EQ(ascent, 11);   // 1854 / 2048 x 12 = 10.9
  EXPECT_EQ(descent, 3);   // 434 / 2048 x 12 = 2.5
}

}  // namespace
