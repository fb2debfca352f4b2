#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/widgets/tests/text_fixture.h"
#include "gui/widgets/zq_text_layout.h"

namespace {

class TextLayout : public TextItemTest {
 protected:
  std::vector<std::string> Lines(const std::string& text, int32_t width, ZqTextLayout* out = nullptr) {
    dc_->SetFont(item_.GetFont(), item_.GetTextSize());
    ZqTextLayout layout;
    ZqLayOutText(*dc_, text, true, width, &layout);
    std::vector<std::string> lines;
    for (const ZqTextLine& line : layout.lines) {
      lines.push_back(text.substr(line.start, line.length));
      EXPECT_EQ(line.width, Width(lines.back().c_str())) << lines.back();
    }
    if (out) *out = layout;
    return lines;
  }
};

using Strings = std::vector<std::string>;

TEST_F(TextLayout, TwoWordsWhereOnlyTheFirstFitsMakeTwoLines) {
  EXPECT_EQ(Lines("Gain Treble", Width("Gain Tre")), (Strings{"Gain", "Treble"}));
}

TEST_F(TextLayout, OneWordWiderThanTheRectangleStaysWholeOnOneLine) {
  EXPECT_EQ(Lines("Presence", Width("Pre")), (Strings{"Presence"}));
  EXPECT_EQ(Lines("Presence Mid", Width("Pre")), (Strings{"Presence", "Mid"}));
}

TEST_F(TextLayout, AFittingTextWithoutLineEndsIsOneLineOfItsFullWidth) {
  ZqTextLayout layout;
  EXPECT_EQ(Lines("Bass Mid Treble", 200, &layout), (Strings{"Bass Mid Treble"}));
  EXPECT_TRUE(layout.singleLine);
  EXPECT_EQ(layout.size.x, Width("Bass Mid Treble"));
}

TEST_F(TextLayout, LineFeedsEndLinesAndEmptyLinesCount) {
  ZqTextLayout layout;
  EXPECT_EQ(Lines("Bass\n\nMid\n", 200, &layout), (Strings{"Bass", "", "Mid"}));
  EXPECT_FALSE(layout.singleLine);
}

TEST_F(TextLayout, AnOverWideLastWordBeforeALineFeedGetsALineOfItsOwn) {
  EXPECT_EQ(Lines("ab Presence\ncd", Width("ab Pr")), (Strings{"ab", "Presence", "cd"}));
}

TEST_F(TextLayout, TabsDoNotBreak) {
  EXPECT_EQ(Lines("Gain\tTreble Mid", Width("Gain\tTreble M")), (Strings{"Gain\tTreble", "Mid"}));
}

TEST_F(TextLayout, SizesFollowTheFontMetrics) {
  ZqTextLayout layout;
  Lines("Gain Treble Mid", Width("Treble"), &layout);
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_EQ(layout.size.x, Width("Treble"));
  EXPECT_EQ(layout.size.y, static_cast<int32_t>(layout.lineSpacing * 2 + layout.ascent + layout.descent + 0.5f));

  ZqTextLayout single;
  dc_->SetFont(item_.GetFont(), 12);
  ZqLayOutText(*dc_, "Gain Treble Mid", false, 10, &single);
  EXPECT_EQ(single.lines.size(), 1u);
  EXPECT_EQ(single.size, ZqPoint(Width("Gain Treble Mid"), static_cast<int32_t>(single.ascent + single.descent + 0.5f)));
}

TEST_F(TextLayout, AnEmptyTextHasNoLines) {
  ZqTextLayout layout;
  ZqLayOutText(*dc_, "", true, 100, &layout);
  EXPECT_TRUE(layout.lines.empty());
  EXPECT_EQ(layout.size, ZqPoint());
  EXPECT_EQ(item_.CountLines(*dc_, ZqRect(0, 0, 100, 40)), 0);
  EXPECT_EQ(item_.Measure(*dc_, ZqRect(0, 0, 100, 40)), ZqPoint());
  item_.Draw(*dc_, ZqRect(0, 0, 100, 40), true);
  EXPECT_TRUE(dc_->clips.empty());
}

}  // namespace

namespace {

// A context that cannot give positions: the wrap measures every candidate.
class MeasuringContext : public ZqRecordingContext {
 public:
  using ZqRecordingContext::ZqRecordingContext;
  bool MeasureTextPositions(const char*, int32_t, std::vector<double>* positions) override {
    positions->clear();
    return false;
  }
};

struct WrapCase {
  const char* name;
  const char* face;
  int32_t size;
};

class WrapByPositions : public TextItemTest, public ::testing::WithParamInterface<WrapCase> {};

// The positions only estimate; every break must be where measuring each
// candidate puts it, kerned faces and line feeds included.
TEST_P(WrapByPositions, BreaksWhereMeasuringEachCandidateBreaks) {
  const std::string text =
      "AVA Type Yield To Wave, \"Tone\" stack: presence\nand depth. Valves glow; the rectifier sags "
      "a little, T.V. Yes. Lava flows; WAVY tails. Presencedepthmastervolume and more.";
  MeasuringContext measuring(10, 10);
  const ZqFont font(GetParam().face);
  dc_->SetFont(font, GetParam().size);
  measuring.SetFont(font, GetParam().size);
  for (int32_t width = 20; width <= 400; width += 3) {
    ZqTextLayout estimated;
    ZqTextLayout measured;
    ZqLayOutText(*dc_, text, true, width, &estimated);
    ZqLayOutText(measuring, text, true, width, &measured);
    ASSERT_EQ(estimated.lines.size(), measured.lines.size()) << width;
    for (size_t k = 0; k < measured.lines.size(); ++k) {
      EXPECT_EQ(estimated.lines[k].start, measured.lines[k].start) << width;
      EXPECT_EQ(estimated.lines[k].length, measured.lines[k].length) << width;
      EXPECT_EQ(estimated.lines[k].width, measured.lines[k].width) << width;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faces, WrapByPositions,
                         ::testing::Values(WrapCase{"Sans12", "Arial", 12}, WrapCase{"Sans31", "Arial", 31},
                                           WrapCase{"SerifItalic17", "Liberation Serif", 17},
                                           WrapCase{"Mono9", "Liberation Mono", 9}),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

}  // namespace
