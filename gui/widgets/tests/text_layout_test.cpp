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
