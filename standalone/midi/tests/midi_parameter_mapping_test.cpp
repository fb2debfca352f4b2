/*
 * Feeds single MIDI messages through MapMidiToParameter and looks at what the next Process call
 * brings the fake component. Each row of the table is one message with the change it should cause,
 * if any. The fixture builds a new table and processor for every row, so no change carries over
 * from one to the next.
 */
#include "standalone/midi/midi_parameter_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_component.h"
#include "platform/vst3/interface_ptr.h"

using namespace Steinberg;

namespace {

constexpr uint32_t kVolume = 100;  // mapped to CC 7
constexpr uint32_t kBend = 200;    // mapped to pitch bend

// id and value count just where queued is true; the other rows expect an empty list of changes.
struct MidiCase {
  const char* name;
  uint8_t message[3];
  bool queued;
  uint32_t id;
  double value;
};

class MidiParameterMapping : public ::testing::TestWithParam<MidiCase> {
 protected:
  void SetUp() override {
    table.entries[7] = {true, 7, kVolume};
    table.entries[129] = {true, 129, kBend};
    // With this entry in place, the ChannelAftertouch row shows that 0xD0 messages are ignored
    // even when the table has an entry 128.
    table.entries[128] = {true, 128, 300};
    ASSERT_EQ(processor.Setup(fake.get(), {kVolume, kBend, 300}, 48000.0), 0);
    ASSERT_EQ(processor.Start(), 0);
  }
  // What the next process call hands the plug-in.
  std::vector<std::pair<Vst::ParamID, Vst::ParamValue>> Delivered() {
    const ChannelLayout layout{1, 0, 2, 0};
    std::vector<float> in(16), out(32);
    processor.Process(in.data(), out.data(), 16, 0, &layout);
    return fake->seen.back().changes;
  }

  MidiMappingTable table;
  InterfacePtr<Hosting::FakeComponent> fake = InterfacePtr<Hosting::FakeComponent>::adopt(new Hosting::FakeComponent);
  PluginProcessor processor;
};

TEST_P(MidiParameterMapping, QueuesControlChangesAndBendThroughTheTable) {
  const MidiCase& c = GetParam();
  EXPECT_EQ(MapMidiToParameter(c.message, table, &processor), c.queued);
  const auto delivered = Delivered();
  if (!c.queued) {
    EXPECT_TRUE(delivered.empty());
    return;
  }
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].first, c.id);
  EXPECT_DOUBLE_EQ(delivered[0].second, c.value);
}

// A controller value is divided by 127, and 200 is held to 127 first, not masked to 72. The two
// bend bytes join low one first, so 0 and 64 give 64 * 128 = 8192 of 16383. Controller number 200
// is held to 129, which is the bend's entry. The channel in the low four bits makes no difference.
INSTANTIATE_TEST_SUITE_P(
    Messages, MidiParameterMapping,
    ::testing::Values(MidiCase{"Cc7Channel1", {0xB0, 7, 64}, true, kVolume, 64.0 / 127.0},
                      MidiCase{"Cc7Channel16", {0xBF, 7, 64}, true, kVolume, 64.0 / 127.0},
                      MidiCase{"Cc7ValueAbove127", {0xB0, 7, 200}, true, kVolume, 1.0},
                      MidiCase{"Cc7Zero", {0xB5, 7, 0}, true, kVolume, 0.0},
                      MidiCase{"UnmappedCc", {0xB0, 8, 64}, false, 0, 0},
                      MidiCase{"CcNumberAbove129CountsAsBend", {0xB0, 200, 127}, true, kBend, 1.0},
                      MidiCase{"BendCentre", {0xE0, 0, 64}, true, kBend, 8192.0 / 16383.0},
                      MidiCase{"BendTop", {0xE3, 127, 127}, true, kBend, 1.0},
                      MidiCase{"BendBytesAbove127", {0xE0, 255, 255}, true, kBend, 1.0},
                      MidiCase{"NoteOn", {0x90, 60, 100}, false, 0, 0},
                      MidiCase{"ProgramChange", {0xC0, 7, 0}, false, 0, 0},
                      MidiCase{"ChannelAftertouch", {0xD0, 100, 0}, false, 0, 0},
                      MidiCase{"Clock", {0xF8, 0, 0}, false, 0, 0},
                      MidiCase{"Start", {0xFA, 0, 0}, false, 0, 0},
                      MidiCase{"Stop", {0xFC, 0, 0}, false, 0, 0}),
    [](const ::testing::TestParamInfo<MidiCase>& info) { return std::string(info.param.name); });

// A null processor is allowed and means that nothing is queued, even for a mapped controller.
TEST(MidiParameterMappingWithoutHost, DropsEverything) {
  MidiMappingTable table;
  table.entries[7] = {true, 7, kVolume};
  const uint8_t cc[3] = {0xB0, 7, 64};
  EXPECT_FALSE(MapMidiToParameter(cc, table, nullptr));
}

}  // namespace
