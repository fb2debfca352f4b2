#include <gtest/gtest.h>

#include <string>

#include "gui/widgets/tests/text_fixture.h"
#include "gui/widgets/zq_text_path.h"

namespace {

struct PathCase {
  const char* name;
  char separator;
  // The candidate the rectangle is made for; empty: a rectangle nothing fits.
  const char* fitting;
};

std::string WithSeparator(std::string text, char separator) {
  for (char& c : text) {
    if (c == '\\') c = separator;
  }
  return text;
}

class PathShortening : public TextItemTest, public ::testing::WithParamInterface<PathCase> {};

// The rectangle is made just wide enough for one candidate: that one is
// drawn, not a longer one and not a shorter one.
TEST_P(PathShortening, DrawsTheFirstCandidateThatFits) {
  const PathCase& c = GetParam();
  const std::string path = WithSeparator("amps\\british\\crunch\\plexi\\clean.json", c.separator);
  const std::string fitting = WithSeparator(c.fitting, c.separator);
  item_.SetText(path.c_str(), false);
  item_.SetOverflowMode(kZqTextOverflowPath, 1);
  item_.SetAlignment(kZqTextCenter, false);
  // Available width is the rectangle's less 10, and candidates must be
  // narrower than it.
  const int32_t width = fitting.empty() ? 20 : Width(fitting.c_str()) + 11;
  ASSERT_LT(width, Width(path.c_str()));
  const ZqRect rect(5, 0, 5 + width, 30);
  item_.Draw(*dc_, rect, true);
  ASSERT_EQ(dc_->texts.size(), 1u);
  EXPECT_FALSE(dc_->texts[0].trimmed);
  EXPECT_EQ(dc_->texts[0].at.x, rect.left);
  EXPECT_EQ(dc_->texts[0].text, fitting.empty() ? path : fitting);
}

const char* const kCandidates[] = {"amps\\...\\crunch\\plexi\\clean.json", "amps\\...\\plexi\\clean.json",
                                   "amps\\...\\clean.json", "...\\clean.json", ""};

std::vector<PathCase> Cases() {
  const char* names[] = {"FirstMiddle", "TwoMiddle", "AllMiddle", "FirstToo", "Unshortened"};
  std::vector<PathCase> cases;
  for (int k = 0; k < 5; ++k) {
    static std::string labels[10];
    labels[k] = std::string("Backslash") + names[k];
    labels[k + 5] = std::string("Slash") + names[k];
    cases.push_back({labels[k].c_str(), '\\', kCandidates[k]});
    cases.push_back({labels[k + 5].c_str(), '/', kCandidates[k]});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Candidates, PathShortening, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

class PathJoin : public TextItemTest {
 protected:
  std::string Shorten(const char* path, int32_t available) {
    dc_->SetFont(item_.GetFont(), 12);
    std::string out;
    ZqShortenPath(*dc_, path, available, &out);
    return out;
  }
};

TEST_F(PathJoin, MixedSeparatorsJoinWithTheFirstOne) {
  EXPECT_EQ(Shorten("/home/user\\presets/clean.json", Width("/home/.../clean.json") + 1), "/home/.../clean.json");
  EXPECT_EQ(Shorten("c:\\presets/amps\\clean.json", Width("c:\\...\\clean.json") + 1), "c:\\...\\clean.json");
}

TEST_F(PathJoin, LeadingAndTrailingEmptyComponentsStay) {
  EXPECT_EQ(Shorten("/usr/share/ironwake/skins/", Width("/usr/.../skins/") + 1), "/usr/.../skins/");
  EXPECT_EQ(Shorten("/usr/share/ironwake", Width("/.../ironwake") + 1), "/.../ironwake");
}

TEST_F(PathJoin, NothingToShortenWithoutSeparatorsOrNames) {
  EXPECT_EQ(Shorten("clean.json", 5), "");
  EXPECT_EQ(Shorten("///", 1), "");
  EXPECT_EQ(Shorten("a/b", 1), "");
}

}  // namespace
