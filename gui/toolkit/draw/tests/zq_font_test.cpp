/*
 * Pins down the font description as a value: what Clear resets, how a long face name is shortened,
 * and what equality compares.
 */
#include "gui/toolkit/draw/zq_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ZqFont, ClearedFontIsNormalWeightAndWidth) {
  // Starts from values other than the cleared ones, so a field Clear forgot would show.
  ZqFont f("Arial", 3, 4);
  f.width = 0;
  f.italic = 1;
  f.Clear();
  EXPECT_EQ(f.FaceName(), "");
  EXPECT_EQ(f.family, 0);
  EXPECT_EQ(f.weight, 2);
  EXPECT_EQ(f.width, 2);
  EXPECT_EQ(f.italic, 0);
}

TEST(ZqFont, LongNamesKeep127Bytes) {
  const std::string name(200, 'n');
  const ZqFont f(name);
  EXPECT_EQ(std::strlen(f.faceName), 127u);
  EXPECT_EQ(f.FaceName(), name.substr(0, 127));
  ZqFont copy;
  copy.Assign(f);
  EXPECT_EQ(copy.FaceName(), f.FaceName());
  EXPECT_TRUE(copy == f);
}

TEST(ZqFont, NamesAreCutAtACharacterBoundary) {
  // 126 ASCII bytes and a two-byte character: the character does not fit.
  const std::string name = std::string(126, 'a') + "\xC3\xA9" + "tail";
  const ZqFont f(name);
  EXPECT_EQ(f.FaceName(), std::string(126, 'a'));
  // 125 and a two-byte character fit exactly.
  const std::string exact = std::string(125, 'a') + "\xC3\xA9";
  EXPECT_EQ(ZqFont(exact).FaceName(), exact);
}

TEST(ZqFont, EqualityComparesEveryField) {
  const ZqFont a("Arial");
  ZqFont b = a;
  EXPECT_TRUE(a == b);
  b.width = 3;
  EXPECT_FALSE(a == b);
  // Restores the width first, so the trailing blank in the name is the one difference left.
  b = a;
  b.SetFaceName("Arial ");
  EXPECT_FALSE(a == b);
}

}  // namespace
