/*
 * Checks what ParseHostScript accepts and refuses. One script is read back field by field, then
 * each row of a table of malformed scripts must fail and leave a message.
 */
#include "platform/aax/mock_host/host_script.h"

#include <gtest/gtest.h>

namespace {

using aaxhost::HostScript;
using aaxhost::ParseHostScript;

TEST(HostScript, ReadsEveryPart) {
  HostScript s;
  std::string error;
  ASSERT_TRUE(ParseHostScript(R"({"rate": 44100, "input": 1, "output": 2, "buffers": [64, 4096],
      "automation": [{"buffer": 3, "id": "12", "type": "int", "value": 2}, {"buffer": 1, "id": "7", "value": 0.5}],
      "midi": [{"buffer": 0, "frame": 300, "bytes": [176, 7, 100]}],
      "tempo": [{"buffer": 0, "bpm": 120}], "playing": [{"buffer": 2, "on": true}]})",
                              s, error))
      << error;
  EXPECT_EQ(s.rate, 44100.0);
  EXPECT_EQ(s.input, 1u);
  EXPECT_EQ(s.output, 2u);
  EXPECT_EQ(s.buffers, (std::vector<uint32_t>{64, 4096}));
  ASSERT_EQ(s.automation.size(), 2u);
  int32_t i = 0;
  // The getters answer only for the type stored, so success also shows how the value was typed:
  // "int" gives an Int32, and an entry without a type gives a Float. The entries keep the script's
  // order, with buffer 3 ahead of buffer 1.
  EXPECT_TRUE(s.automation[0].value.GetValueAsInt32(&i));
  EXPECT_EQ(i, 2);
  float f = 0.0f;
  EXPECT_TRUE(s.automation[1].value.GetValueAsFloat(&f));
  EXPECT_EQ(f, 0.5f);
  ASSERT_EQ(s.midi.size(), 1u);
  EXPECT_EQ(s.midi[0].frame, 300u);
  EXPECT_EQ(s.midi[0].bytes, (std::vector<uint8_t>{176, 7, 100}));
  EXPECT_EQ(s.tempo[0].bpm, 120.0);
  EXPECT_TRUE(s.playing[0].on);
}

// One malformed script. The name becomes the suffix of the test's name, so it must be unique and
// use only letters and digits.
struct Bad {
  const char* name;
  const char* text;
};

class HostScriptRefuses : public ::testing::TestWithParam<Bad> {};

TEST_P(HostScriptRefuses, Malformed) {
  HostScript s;
  std::string error;
  EXPECT_FALSE(ParseHostScript(GetParam().text, s, error));
  // The message matters as much as the refusal, because the command-line tool prints it as the
  // reason.
  EXPECT_FALSE(error.empty());
}

// RunSession relies on the refusal of an empty buffer list: it takes the list's largest entry and
// divides by its length. The byte case sits just past the limit, at 256.
INSTANTIATE_TEST_SUITE_P(Cases, HostScriptRefuses,
                         ::testing::Values(Bad{"NotJson", "{"}, Bad{"NotObject", "[1]"},
                                           Bad{"ZeroBuffer", R"({"buffer": 0})"},
                                           Bad{"NoBuffers", R"({"buffers": []})"},
                                           Bad{"NegativeRate", R"({"rate": -1})"},
                                           Bad{"IdNotText", R"({"automation": [{"buffer": 0, "id": 3, "value": 1}]})"},
                                           Bad{"IntGivenFloat", R"({"automation": [{"buffer": 0, "id": "3", "type": "int", "value": 0.5}]})"},
                                           Bad{"ByteTooLarge", R"({"midi": [{"buffer": 0, "frame": 0, "bytes": [256]}]})"}),
                         [](const ::testing::TestParamInfo<Bad>& info) { return std::string(info.param.name); });

}  // namespace
