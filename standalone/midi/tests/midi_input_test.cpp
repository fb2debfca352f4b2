/*
 * Checks the path from the list of MIDI inputs to the received message, mostly with FakeMidiSystem
 * in place of real devices. The list gives positions, MidiController opens one of them by name,
 * its QvSystemMidiMsgPort receives what the system port calls back with, and MidiInputChoice
 * drives the controller from stored settings and menu choices. Tests that need bytes without a
 * device call the port's OnShortMessage and OnLongMessage themselves. The negative numbers are the
 * codes callers get back, and 2 from Open means already open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_midi_system.h"
#include "standalone/midi/midi_controller.h"
#include "standalone/midi/midi_input_choice.h"
#include "standalone/midi/midi_input_system.h"
#include "standalone/midi/qv_midi_in_port_rtmidi.h"
#include "standalone/midi/qv_system_midi_msg_port.h"

namespace {

class Recorder : public IMidiEventDelegate, public IDevicePortObserver {
 public:
  std::vector<std::vector<uint8_t>> messages;
  std::vector<std::string> notices;
  void HandleMidiMessage(const uint8_t m[3]) override { messages.push_back({m[0], m[1], m[2]}); }
  void PortNotification(QvMsgPort*, const char* name) override { notices.emplace_back(name); }
};

// "USB" occurs in one name of each API, at list positions 1 and 3, so a search for it shows which
// comes first.
FakeMidiSystem TwoApis() {
  FakeMidiSystem s;
  s.alsaNames = {"Midi Through:Port-0", "USB Keys:0"};
  s.jackNames = {"jack_midiseq:out", "USB Pedal:out"};
  return s;
}

TEST(MidiInputList, AlsaInputsComeBeforeJackOnesAndIndicesArePositions) {
  FakeMidiSystem s = TwoApis();
  const std::vector<MidiInputSource> inputs = ListMidiInputs(s);
  ASSERT_EQ(inputs.size(), 4u);
  EXPECT_EQ(inputs[1].name, "USB Keys:0");
  EXPECT_EQ(inputs[1].api, RtMidi::LINUX_ALSA);
  EXPECT_EQ(inputs[3].name, "USB Pedal:out");
  EXPECT_EQ(inputs[3].api, RtMidi::UNIX_JACK);
  // port counts within its own API: this input is at position 3 of the list but is JACK's second,
  // port 1.
  EXPECT_EQ(inputs[3].port, 1u);
  s.alsa = false;
  const std::vector<MidiInputSource> jackOnly = ListMidiInputs(s);
  ASSERT_EQ(jackOnly.size(), 2u);
  EXPECT_EQ(jackOnly[0].name, "jack_midiseq:out");
}

TEST(MidiInputList, TheProgramsListIsTheSystemsInOrder) {
  FakeMidiSystem s = TwoApis();
  SetMidiInputSystem(&s);
  std::vector<std::string> names = {"stale"};
  EXPECT_EQ(QvEnumerateMidiInDevices(&names), 0);
  // s is a local, so the process-wide pointer to it is taken back before the test returns.
  SetMidiInputSystem(nullptr);
  EXPECT_EQ(names, (std::vector<std::string>{"Midi Through:Port-0", "USB Keys:0", "jack_midiseq:out", "USB Pedal:out"}));
}

TEST(MidiController, OpensTheFirstInputContainingTheWantedName) {
  FakeMidiSystem s = TwoApis();
  Recorder r;
  MidiController controller(&r);
  EXPECT_EQ(controller.Open("USB", s), 0);
  ASSERT_NE(controller.Port(), nullptr);
  EXPECT_EQ(controller.Port()->DeviceIndex(), 1);
  ASSERT_EQ(s.made.size(), 1u);
  EXPECT_EQ(s.made[0]->source.name, "USB Keys:0");
  const uint8_t cc[3] = {0xB3, 7, 64};
  // Plays the driver: the callback is the controller's message port, which hands the three bytes
  // on to r.
  s.made[0]->callback->OnShortMessage(s.made[0], cc);
  EXPECT_EQ(r.messages, (std::vector<std::vector<uint8_t>>{{0xB3, 7, 64}}));
  EXPECT_EQ(controller.Port()->Open(), 2);
}

TEST(MidiController, AnEmptyOrUnknownNameOpensNothing) {
  FakeMidiSystem s = TwoApis();
  MidiController controller;
  // An empty string is contained in every name, so it has to be refused separately or it would
  // open position 0.
  EXPECT_EQ(controller.Open("", s), -9403);
  EXPECT_EQ(controller.Open("Nowhere", s), -9403);
  EXPECT_TRUE(s.made.empty());
  // From here a port is made but refuses to open; the controller passes on its code and keeps the
  // closed port, which Port still returns.
  s.openAnswer = -9406;
  EXPECT_EQ(controller.Open("Pedal", s), -9406);
  EXPECT_FALSE(controller.Port()->IsOpen());
}

TEST(QvSystemMidiMsgPort, OpensOnceTellsItsObserversAndRefusesInputWhileClosed) {
  QvSystemMidiMsgPort port("USB");
  EXPECT_EQ(port.Open(), -9404);
  EXPECT_EQ(port.StartInput(), -9413);
  MidiInputSource source{RtMidi::UNIX_JACK, 0, "USB"};
  port.SetSystemPort(std::make_unique<FakeMidiInPort>(source, 0), 0);
  Recorder first;
  Recorder second;
  port.AddObserver(&first);
  // Added twice, yet first gets each notice once, as its list of four names below shows.
  port.AddObserver(&first);
  port.AddObserver(&second);
  EXPECT_EQ(port.Open(), 0);
  EXPECT_EQ(port.Open(), 2);
  EXPECT_EQ(port.StartInput(), 0);
  port.RemoveObserver(&second);
  EXPECT_EQ(port.Close(), 0);
  EXPECT_EQ(port.Close(), 0);
  EXPECT_EQ(port.StopInput(), -9413);
  EXPECT_EQ(first.notices, (std::vector<std::string>{"WillOpen", "DidOpen", "WillClose", "DidClose"}));
  EXPECT_EQ(second.notices, (std::vector<std::string>{"WillOpen", "DidOpen"}));
  // The recorders are declared after the port and die before it, so first is taken out while it
  // still exists.
  port.RemoveObserver(&first);
}

// Each short message takes a four-byte slot, so kShortRingSize / 4 of them fill the ring. The next
// one is refused with -9413 and not stored; reading one frees a slot, the repeated message goes in
// behind the others and comes out last, as 0x80.
TEST(QvSystemMidiMsgPort, WithoutAConsumerShortMessagesWaitInARingThatCanFill) {
  QvSystemMidiMsgPort port("x");
  port.SetSystemPort(std::make_unique<FakeMidiInPort>(MidiInputSource{RtMidi::UNIX_JACK, 0, "x"}, 0), 0);
  for (uint32_t i = 0; i < QvSystemMidiMsgPort::kShortRingSize / 4; ++i) {
    const uint8_t m[3] = {0x90, static_cast<uint8_t>(i & 0x7F), 1};
    ASSERT_EQ(port.OnShortMessage(nullptr, m), 0) << i;
  }
  const uint8_t more[3] = {0x80, 1, 2};
  EXPECT_EQ(port.OnShortMessage(nullptr, more), -9413);
  uint8_t read[4];
  EXPECT_EQ(port.ReadMessage(read), 4);
  EXPECT_EQ(read[0], 0x90);
  EXPECT_EQ(read[1], 0);
  EXPECT_EQ(port.OnShortMessage(nullptr, more), 0);
  for (uint32_t i = 1; i < QvSystemMidiMsgPort::kShortRingSize / 4; ++i) ASSERT_EQ(port.ReadMessage(read), 4);
  EXPECT_EQ(port.ReadMessage(read), 4);
  EXPECT_EQ(read[0], 0x80);
  EXPECT_EQ(port.ReadMessage(read), 0);
}

TEST(QvSystemMidiMsgPort, AssemblesSystemExclusiveMessagesAndResetsOnOverflow) {
  QvSystemMidiMsgPort port("x");
  port.SetSystemPort(std::make_unique<FakeMidiInPort>(MidiInputSource{RtMidi::UNIX_JACK, 0, "x"}, 0), 0);
  // Data outside a message, a message cut by a status byte and one cut by a
  // new start are dropped; the whole one is read back with its ends.
  const std::vector<uint8_t> stream = {0x11, 0xF0, 1, 2, 0x90, 3, 0xF0, 4, 0xF0, 5, 6, 0xF7, 7};
  EXPECT_EQ(port.OnLongMessage(nullptr, stream.data(), static_cast<uint32_t>(stream.size())), 0);
  uint8_t read[16];
  ASSERT_EQ(port.ReadSysEx(read, sizeof read), 4u);
  EXPECT_EQ(std::vector<uint8_t>(read, read + 4), (std::vector<uint8_t>{0xF0, 5, 6, 0xF7}));
  EXPECT_EQ(port.ReadSysEx(read, sizeof read), 0u);

  std::vector<uint8_t> fits(QvSystemMidiMsgPort::kSysExRingSize - 1, 0x22);
  fits.front() = 0xF0;
  fits.back() = 0xF7;
  EXPECT_EQ(port.OnLongMessage(nullptr, fits.data(), static_cast<uint32_t>(fits.size())), 0);
  std::vector<uint8_t> back(fits.size());
  EXPECT_EQ(port.ReadSysEx(back.data(), static_cast<uint32_t>(back.size())), fits.size());
  EXPECT_EQ(back, fits);

  // Longer than the ring and without an end byte, so it overflows while being assembled. After the
  // -9411 nothing is left to read, and the short message sent next comes back whole, with none of
  // the 0x33 data before it.
  std::vector<uint8_t> huge(QvSystemMidiMsgPort::kSysExRingSize + 100, 0x33);
  huge.front() = 0xF0;
  EXPECT_EQ(port.OnLongMessage(nullptr, huge.data(), static_cast<uint32_t>(huge.size())), -9411);
  EXPECT_EQ(port.ReadSysEx(read, sizeof read), 0u);
  const std::vector<uint8_t> after = {0xF0, 9, 0xF7};
  EXPECT_EQ(port.OnLongMessage(nullptr, after.data(), 3), 0);
  EXPECT_EQ(port.ReadSysEx(read, sizeof read), 3u);
  EXPECT_EQ(read[1], 9);
}

struct ErrorCase {
  const char* name;
  RtMidiError::Type type;
  int32_t code;
};

class RtMidiErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RtMidiErrors, MapToTheInputsCodes) { EXPECT_EQ(QvMIDIInPortRtMidi::MapError(GetParam().type), GetParam().code); }

// Several types share a code: the eight types come down to four codes. The names have to be unique
// and alphanumeric, as they become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Types, RtMidiErrors,
    ::testing::Values(ErrorCase{"InvalidDevice", RtMidiError::INVALID_DEVICE, -9403},
                      ErrorCase{"NoDevices", RtMidiError::NO_DEVICES_FOUND, -9403},
                      ErrorCase{"InvalidParameter", RtMidiError::INVALID_PARAMETER, -9403},
                      ErrorCase{"Memory", RtMidiError::MEMORY_ERROR, -9409},
                      ErrorCase{"InvalidUse", RtMidiError::INVALID_USE, -9408},
                      ErrorCase{"Driver", RtMidiError::DRIVER_ERROR, -9402},
                      ErrorCase{"System", RtMidiError::SYSTEM_ERROR, -9402},
                      ErrorCase{"Unspecified", RtMidiError::UNSPECIFIED, -9402}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// Nothing is opened here. Start and Stop need an open input, while Close with nothing to close
// succeeds.
TEST(QvMIDIInPortRtMidi, StartingAndStoppingAClosedInputIsRefused) {
  QvMIDIInPortRtMidi port({RtMidi::UNIX_JACK, 0, "none"}, "ironwake-test");
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.Start(), -9410);
  EXPECT_EQ(port.Stop(), -9410);
  EXPECT_EQ(port.Close(), 0);
}

// Builds the numbered pairs that RestoreMidiPreferences reads: {{"Gone", 0}, {"USB Pedal:out", 3}}
// gives MidiDeviceName0 "Gone", MidiDeviceTag0 0, MidiDeviceName1 "USB Pedal:out" and
// MidiDeviceTag1 3.
QvVariant Stored(const std::vector<std::pair<std::string, uint32_t>>& pairs) {
  QvVariant v;
  v.MakeDictionary();
  for (size_t n = 0; n < pairs.size(); ++n) {
    v.Member(("MidiDeviceName" + std::to_string(n)).c_str()) = QvVariant::FromCString(pairs[n].first.c_str());
    v.Member(("MidiDeviceTag" + std::to_string(n)).c_str()) = QvVariant(pairs[n].second);
  }
  return v;
}

TEST(MidiInputChoice, RestoresTheStoredInputOnlyWhereNameAndIndexBothHold) {
  FakeMidiSystem s = TwoApis();
  MidiInputChoice choice(s);
  Recorder r;
  EXPECT_EQ(choice.EnumerateMidiInputs(&r), 1);
  ASSERT_EQ(choice.Entries().size(), 4u);
  // The name exists, but at position 1 and not 2, so nothing is opened. The answer is 0 either
  // way; the port shows the difference.
  EXPECT_EQ(choice.RestoreMidiPreferences(Stored({{"USB Keys:0", 2}})), 0);
  EXPECT_EQ(choice.Controller().Port(), nullptr);
  EXPECT_EQ(choice.RestoreMidiPreferences(QvVariant(3)), 0);
  // The first pair matches nothing and must not end the search; the second holds at position 3.
  EXPECT_EQ(choice.RestoreMidiPreferences(Stored({{"Gone", 0}, {"USB Pedal:out", 3}})), 0);
  ASSERT_NE(choice.Controller().Port(), nullptr);
  EXPECT_TRUE(choice.Controller().Port()->IsOpen());
  std::vector<int32_t> selected;
  choice.SelectMidiMenuItems([&](int32_t i) { selected.push_back(i); });
  EXPECT_EQ(selected, std::vector<int32_t>{3});
}

TEST(MidiInputChoice, TheMenuOpensClosesAndTellsOfFailures) {
  FakeMidiSystem s = TwoApis();
  MidiInputChoice choice(s);
  Recorder r;
  choice.EnumerateMidiInputs(&r);
  std::vector<std::pair<std::string, int>> warnings;
  auto warn = [&](const char* m, int c) { warnings.emplace_back(m, c); };
  EXPECT_EQ(choice.Choose(1, warn), 0);
  EXPECT_TRUE(choice.Entries()[1].open);
  // kNone closes the port but keeps the object, which is why the rescan below has something to
  // reopen; CloseMidiInput at the end drops it.
  EXPECT_EQ(choice.Choose(MidiInputChoice::kNone, warn), 0);
  ASSERT_NE(choice.Controller().Port(), nullptr);
  EXPECT_FALSE(choice.Controller().Port()->IsOpen());
  for (const MidiDeviceEntry& e : choice.Entries()) EXPECT_FALSE(e.open);
  // A rescan opens the kept port again.
  EXPECT_EQ(choice.EnumerateMidiInputs(&r), 0);
  EXPECT_TRUE(choice.Controller().Port()->IsOpen());
  // Taken over when the next port is made, so the failure shows up in the choice of entry 2.
  s.openAnswer = -9406;
  EXPECT_EQ(choice.Choose(2, warn), -9406);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], (std::pair<std::string, int>{"Failed to open MIDI device", -9406}));
  choice.CloseMidiInput();
  EXPECT_EQ(choice.Controller().Port(), nullptr);
}

}  // namespace
