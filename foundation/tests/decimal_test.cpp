#include "foundation/qv_decimal.h"

#include <gtest/gtest.h>

namespace {

TEST(QvDecimal, StringToInt64) {
  struct Case {
    const char* text;
    int64_t value;
  };
  for (const Case& c : {Case{"-12", -12}, Case{"12", 12}, Case{"12x", 0}, Case{"", 0}, Case{"abc", 0},
                        Case{"-", 0}, Case{"18446744073709551615", 0}, Case{"9223372036854775807", INT64_MAX},
                        Case{"9223372036854775808", 0}, Case{"-9223372036854775808", INT64_MIN},
                        Case{"-99999999999999999999", INT64_MIN}, Case{" 42", 42}, Case{"42 ", 0},
                        Case{"+7", 7}, Case{"0", 0}}) {
    EXPECT_EQ(QvStringToInt64(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_EQ(QvStringToInt64(nullptr), 0);
}

TEST(QvDecimal, StringToUInt64) {
  struct Case {
    const char* text;
    uint64_t value;
  };
  for (const Case& c :
       {Case{"-1", 0}, Case{"18446744073709551615", UINT64_MAX}, Case{"99999999999999999999", UINT64_MAX},
        Case{"17", 17}, Case{"17q", 0}, Case{"", 0}}) {
    EXPECT_EQ(QvStringToUInt64(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_EQ(QvStringToUInt64(nullptr), 0u);
}

}  // namespace
