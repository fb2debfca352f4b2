/*
 * Checks that option text splits into labels at line feeds, and that the splitter, the counter and
 * the single-label lookup agree on the same text. A line feed separates labels and does not end
 * them, so n line feeds give n + 1 labels, except that empty or null text gives none.
 */
#include "plugin/core/params/param_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct OptionsCase {
  const char* name;
  const char* text;
  std::vector<std::string> labels;
};

class ParamOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ParamOptions, SplitAtEachLineFeed) {
  const OptionsCase& c = GetParam();
  const auto labels = QvSplitParamOptions(c.text);
  // Stops on a size mismatch, because the loop indexes both vectors.
  ASSERT_EQ(labels.size(), c.labels.size());
  EXPECT_EQ(QvParamOptionCount(c.text), c.labels.size());
  for (size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(labels[i], c.labels[i]) << i;
    EXPECT_EQ(QvParamOptionLabel(c.text, static_cast<uint32_t>(i)), c.labels[i]) << i;
  }
  // An index past the end gives an empty string, just like a real empty label; only the count
  // tells them apart.
  EXPECT_EQ(QvParamOptionLabel(c.text, static_cast<uint32_t>(c.labels.size())), "");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParamOptions,
    ::testing::Values(OptionsCase{"SyncListEndsEmpty", "Time\nNote\nTriplet\nDotted\n",
                                  {"Time", "Note", "Triplet", "Dotted", ""}},
                      OptionsCase{"EmptyHasNone", "", {}}, OptionsCase{"NullHasNone", nullptr, {}},
                      OptionsCase{"TwoLabels", "Off\nOn", {"Off", "On"}},
                      OptionsCase{"OneLabel", "8.0 kHz", {"8.0 kHz"}},
                      OptionsCase{"OnlyALineFeed", "\n", {"", ""}},
                      OptionsCase{"EmptyInTheMiddle", "a\n\nb", {"a", "", "b"}}),
    [](const ::testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

}  // namespace
