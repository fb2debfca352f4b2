/*
 * Checks that text survives the trip between UTF-8 and UTF-16, and that null or empty input still
 * gives a copy to free.
 */
#include "app/utilities/wide_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(WideText, RoundTripsThroughUtf16) {
  // The literal is split after \x9f because a hex escape takes in every hex digit that follows,
  // and the e is one.
  char16_t* wide = QvUtf8ToWide("Gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93");
  EXPECT_EQ(std::u16string(wide), u"Grüße ✓");
  char* back = QvWideToUtf8(wide);
  EXPECT_STREQ(back, "Gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93");
  EXPECT_STREQ(QvStringFromWide(wide).CStr(), back);
  char16_t* again = QvMakeWideString(QvStringFromWide(wide));
  EXPECT_EQ(std::u16string(again), std::u16string(wide));
  std::free(again);
  std::free(back);
  std::free(wide);
}

TEST(WideText, EmptyAndNullGiveEmptyCopies) {
  for (const char16_t* in : {static_cast<const char16_t*>(nullptr), u""}) {
    char* out = QvWideToUtf8(in);
    EXPECT_STREQ(out, "");
    std::free(out);
  }
  char16_t* wide = QvUtf8ToWide(nullptr);
  EXPECT_EQ(wide[0], 0);
  std::free(wide);
}

}  // namespace
