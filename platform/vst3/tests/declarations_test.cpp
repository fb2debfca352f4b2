// Our declarations' own helpers: the stored form of ids, the interface
// chains queries walk, and the text-field fillers.
#include <gtest/gtest.h>

#include "platform/vst3/audio_processor.h"
#include "platform/vst3/component.h"
#include "platform/vst3/interface_query.h"
#include "platform/vst3/plugin_factory.h"
#include "platform/vst3/text_fields.h"

namespace Steinberg {
namespace {

// Each 32-bit word is written high byte first, so 0xE831FF31 is stored as E8 31 FF 31.
TEST(Declarations, IdWordsAreStoredBigEndianEach) {
  const unsigned char expected[16] = {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01,
                                      0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
  EXPECT_EQ(std::memcmp(Vst::IComponent::iid.data(), expected, 16), 0);
  EXPECT_TRUE(Vst::IComponent::iid.matches(reinterpret_cast<const char*>(expected)));
  // A null id is an ordinary mismatch.
  EXPECT_FALSE(Vst::IComponent::iid.matches(nullptr));
}

TEST(Declarations, InterfacesAnswerForWhatTheyExtendOnly) {
  EXPECT_TRUE(interfaceAnswers<Vst::IComponent>(Vst::IComponent::iid.data()));
  EXPECT_TRUE(interfaceAnswers<Vst::IComponent>(IPluginBase::iid.data()));
  EXPECT_TRUE(interfaceAnswers<Vst::IComponent>(FUnknown::iid.data()));
  EXPECT_FALSE(interfaceAnswers<Vst::IComponent>(Vst::IAudioProcessor::iid.data()));
  EXPECT_TRUE(interfaceAnswers<IPluginFactory3>(IPluginFactory::iid.data()));
  // The walk goes from an interface to what it extends: version 3 answers for version 1, never the
  // reverse.
  EXPECT_FALSE(interfaceAnswers<IPluginFactory>(IPluginFactory3::iid.data()));
}

TEST(Declarations, TextFieldsAreCutWithATerminatorAndZeroFilled) {
  char field[6];
  // Starting from non-zero bytes makes an unwritten terminator or tail visible.
  std::memset(field, '#', sizeof field);
  copyText8(field, 6, "Vantrel");
  EXPECT_STREQ(field, "Vantr");
  copyText8(field, 6, "Fx");
  // The longer text before left 'n', 't' and 'r' after the first two bytes, so comparing all six
  // proves the rest was zeroed.
  EXPECT_EQ(std::memcmp(field, "Fx\0\0\0\0", 6), 0);
  copyText8(field, 6, nullptr);
  EXPECT_EQ(field[0], 0);

  char16 wide[4];
  copyText16(wide, 4, u"Stereo");
  EXPECT_EQ(std::u16string(wide), u"Ste");
  // This limit reserves no place for a terminator: 4 gives 4 here, while copyText16 with 4 keeps
  // three characters.
  EXPECT_EQ(boundedLength16(u"Stereo", 4), 4);
  EXPECT_EQ(boundedLength16(u"In", 128), 2);
  EXPECT_EQ(boundedLength16(nullptr, 128), 0);
}

TEST(Declarations, ArrangementsCountOneChannelPerSpeaker) {
  EXPECT_EQ(Vst::SpeakerArr::getChannelCount(Vst::SpeakerArr::kStereo), 2);
  EXPECT_EQ(Vst::SpeakerArr::getChannelCount(Vst::SpeakerArr::kMono), 1);
  EXPECT_EQ(Vst::SpeakerArr::getChannelCount(Vst::SpeakerArr::kEmpty), 0);
}

}  // namespace
}  // namespace Steinberg
