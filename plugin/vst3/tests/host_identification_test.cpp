#include "plugin/vst3/host_identification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct HostCase {
  const char* label;
  std::u16string name;
  int32_t id;
  std::string version;  // what QvParseStandaloneHostVersion gives
};

void PrintTo(const HostCase& c, std::ostream* os) {
  *os << c.label;
}

class HostIdentification : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostIdentification, GivesTheIdAndVersionText) {
  EXPECT_EQ(QvIdentifyHost(GetParam().name.c_str()), GetParam().id);
  EXPECT_STREQ(QvParseStandaloneHostVersion(GetParam().name.c_str()).CStr(), GetParam().version.c_str());
}

const std::u16string kLongStandalone = u"Ironwake: Vorn/" + std::u16string(185, u'9');

INSTANTIATE_TEST_SUITE_P(
    Names, HostIdentification,
    ::testing::Values(
        HostCase{"VornStandaloneWithVersion", u"Ironwake: Vorn/1.00.0", 15, "1.00.0"},
        HostCase{"VornBeginningOnly", u"Ironwake: Vornx", 15, "Ironwake: Vornx"},
        HostCase{"KeshStandalone", u"Ironwake: Kesh/1.02.3a", 13, "1.02.3a"},
        HostCase{"UlvoStandalone", u"Ironwake: Ulvo", 14, "Ironwake: Ulvo"},
        HostCase{"OtherVariantWord", u"Ironwake: Other/1.00.0", 0, "1.00.0"},
        HostCase{"SlashSplitsAtTheFirst", u"Ironwake: Vorn/1.00/beta", 15, "1.00/beta"},
        HostCase{"Reaper", u"REAPER", 8, "REAPER"}, HostCase{"ReaperLowerCase", u"reaper", 0, "reaper"},
        HostCase{"ReaperWithBlank", u"REAPER ", 0, "REAPER "}, HostCase{"Live", u"Live", 10, "Live"},
        HostCase{"LiveWithVersion", u"Live 11", 0, "Live 11"}, HostCase{"Cubase", u"Cubase", 5, "Cubase"},
        HostCase{"Sonar", u"SONAR Professional", 6, "SONAR Professional"},
        HostCase{"Mixcraft", u"mixcraft8", 7, "mixcraft8"},
        HostCase{"PreSonus", u"PreSonus VST3 Host", 9, "PreSonus VST3 Host"},
        HostCase{"TestHost", u"VST3PluginTestHost Standalone", 12, "VST3PluginTestHost Standalone"},
        HostCase{"Empty", u"", 0, ""},
        // Each unit keeps only its low byte: U+0152 reads as 'R'.
        HostCase{"HighBytesDropped", u"\u0152EAPER", 8, "REAPER"},
        HostCase{"LongOtherName", std::u16string(200, u'x'), 0, std::string(127, 'x')},
        HostCase{"LongNameBeginningWithReaper", u"REAPER" + std::u16string(194, u' '), 0,
                 "REAPER" + std::string(121, ' ')},
        HostCase{"LongStandaloneNameCutAt127", kLongStandalone, 15, std::string(112, '9')}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(HostIdentificationNull, GivesZeroAndAnEmptyVersion) {
  EXPECT_EQ(QvIdentifyHost(nullptr), 0);
  EXPECT_TRUE(QvParseStandaloneHostVersion(nullptr).IsEmpty());
}

TEST(HostIdentificationNull, ReadsNoFurtherThan127Units) {
  // No terminator: the sanitizer sees any read past the 127 units.
  std::vector<char16_t> name(127, u'a');
  const char16_t prefix[] = u"Ironwake: Ulvo";
  std::copy(prefix, prefix + 14, name.begin());
  EXPECT_EQ(QvIdentifyHost(name.data()), 14);
  EXPECT_EQ(QvParseStandaloneHostVersion(name.data()).GetByteLength(), 127u);
}

TEST(HostIdentificationNull, OnlyTheStandalonesCountAsOwn) {
  EXPECT_TRUE(QvHostId::IsOwnStandalone(QvHostId::kStandaloneKesh));
  EXPECT_TRUE(QvHostId::IsOwnStandalone(QvHostId::kStandaloneVorn));
  EXPECT_FALSE(QvHostId::IsOwnStandalone(QvHostId::kTestHost));
  EXPECT_FALSE(QvHostId::IsOwnStandalone(QvHostId::kOther));
}

}  // namespace
