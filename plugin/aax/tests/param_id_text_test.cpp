/*
 * Checks the parser that turns a parameter id's text into an int32_t, with one table row for each
 * text. Accepted texts must store their number, and refused ones must leave the output as it was.
 */
#include "plugin/aax/param_id_text.h"

#include <gtest/gtest.h>

namespace {

// The value is not looked at when ok is false; those rows hold 0 as filler.
struct Case {
  const char* name;
  const char* text;
  bool ok;
  int32_t value;
};

class ParamIdText : public ::testing::TestWithParam<Case> {};

TEST_P(ParamIdText, ReadsDecimalWithinInt32) {
  // No row expects 777, so it shows whether a refused text was written through.
  int32_t out = 777;
  EXPECT_EQ(QvParseAaxParamId(GetParam().text, &out), GetParam().ok);
  EXPECT_EQ(out, GetParam().ok ? GetParam().value : 777);
}

// The limits are tested on both sides: 2147483647 and -2147483648 pass, one step further fails and
// does not wrap. Signs other than a leading minus, spaces and trailing characters are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParamIdText,
    ::testing::Values(Case{"Zero", "0", true, 0}, Case{"Index", "117", true, 117},
                      Case{"MinusOne", "-1", true, -1}, Case{"Largest", "2147483647", true, 2147483647},
                      Case{"Smallest", "-2147483648", true, INT32_MIN}, Case{"PastLargest", "2147483648", false, 0},
                      Case{"PastSmallest", "-2147483649", false, 0},
                      Case{"Long", "99999999999999999999999", false, 0}, Case{"Empty", "", false, 0},
                      Case{"Minus", "-", false, 0}, Case{"Trailing", "12x", false, 0},
                      Case{"Space", " 12", false, 0}, Case{"Plus", "+12", false, 0}, Case{"Null", nullptr, false, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
