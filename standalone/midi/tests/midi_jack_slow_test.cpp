// The RtMidi route over JACK against a dummy server of the test's own: a
// sender of our own (checked first with jack_midi_dump) and jack_midiseq.
// The ALSA sequencer cannot be tried here: there is no /dev/snd.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fake_component.h"
#include "platform/vst3/interface_ptr.h"
#include "standalone/midi/midi_controller.h"
#include "standalone/midi/midi_input_system.h"
#include "standalone/midi/midi_parameter_mapping.h"
#include "standalone/testing/jack_dummy_server.h"

using namespace Steinberg;

namespace {

constexpr uint32_t kVolume = 100;
constexpr uint32_t kBend = 200;

// The application's side: every message through the mapping.
class Mapper : public IMidiEventDelegate {
 public:
  Mapper(MidiMappingTable& t, PluginProcessor& p) : table(t), processor(p) {}
  void HandleMidiMessage(const uint8_t m[3]) override {
    // The change is queued before the message is counted. A test that has seen Count reach n can
    // therefore call Delivered and find the change of message n; counting first would leave a gap
    // between the two.
    const bool queued = MapMidiToParameter(m, table, &processor);
    // Messages arrive on RtMidi's thread while the test polls Count, so the vector and mapped
    // change under the same lock.
    std::lock_guard<std::mutex> hold(mutex);
    messages.push_back({m[0], m[1], m[2]});
    if (queued) ++mapped;
  }
  size_t Count() {
    std::lock_guard<std::mutex> hold(mutex);
    return messages.size();
  }
  MidiMappingTable& table;
  PluginProcessor& processor;
  std::mutex mutex;
  std::vector<std::vector<uint8_t>> messages;
  int mapped = 0;
};

// Polls every 10 ms. The condition is tried before the clock is read, so it runs at least once,
// and a slow one can overrun the limit because time is checked between calls.
bool WaitUntil(const std::function<bool()>& ready, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A file that is missing gives an empty string, so callers can poll before it has been written.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MidiJackSlow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server.Start({}, error)) << error;
    SetMidiClientName("ironwake-test");
    // The index is the controller number; 129 stands for pitch bend.
    table.entries[7] = {true, 7, kVolume};
    table.entries[129] = {true, 129, kBend};
    ASSERT_EQ(processor.Setup(fake.get(), {kVolume, kBend}, 48000.0), 0);
    ASSERT_EQ(processor.Start(), 0);
  }
  void TearDown() override {
    // The input goes first, while the server its JACK client belongs to is still running.
    controller.Delete();
    server.Stop();
  }
  // Runs one block of 16 frames and returns the parameter changes the fake component saw in it,
  // that is, what was queued since the previous block.
  std::vector<std::pair<Vst::ParamID, Vst::ParamValue>> Delivered() {
    const ChannelLayout layout{1, 0, 2, 0};
    std::vector<float> in(16), out(32);
    processor.Process(in.data(), out.data(), 16, 0, &layout);
    return fake->seen.back().changes;
  }

  JackDummyServer server;
  MidiMappingTable table;
  InterfacePtr<Hosting::FakeComponent> fake = InterfacePtr<Hosting::FakeComponent>::adopt(new Hosting::FakeComponent);
  PluginProcessor processor;
  Mapper mapper{table, processor};
  MidiController controller{&mapper};
};

TEST_F(MidiJackSlow, ControlChangesAndBendFromOurSenderMoveTheMappedParameters) {
  RtMidiOut sender(RtMidi::UNIX_JACK, "iw-sender");
  sender.openVirtualPort("out");
  const std::vector<std::vector<unsigned char>> sent = {{0xB2, 7, 64}, {0xE0, 0, 64}};

  // jack_midi_dump sees what the sender sends.
  const std::string dumpFile = testing::TempDir() + "midi_dump_" + std::to_string(getpid()) + ".txt";
  {
    ChildProgram dump;
    ASSERT_TRUE(dump.Start({"jack_midi_dump"}, dumpFile));
    // jack_connect fails until the dump program has registered its port, so it is tried again
    // until it succeeds.
    ASSERT_TRUE(WaitUntil([] { return RunProgram({"jack_connect", "iw-sender:out", "midi-monitor:input"}, 5) == 0; }, 10));
    for (auto message : sent) sender.sendMessage(&message);
    WaitUntil([&] {
      const std::string text = ReadFile(dumpFile);
      return text.find("b2 07 40") != std::string::npos && text.find("e0 00 40") != std::string::npos;
    }, 5);
  }
  const std::string dumped = ReadFile(dumpFile);
  unlink(dumpFile.c_str());
  EXPECT_NE(dumped.find("b2 07 40"), std::string::npos) << dumped;
  EXPECT_NE(dumped.find("e0 00 40"), std::string::npos) << dumped;

  std::vector<std::string> names;
  QvEnumerateMidiInDevices(&names);
  ASSERT_NE(std::find(names.begin(), names.end(), "iw-sender:out"), names.end());
  ASSERT_EQ(controller.Open("iw-sender"), 0);
  // Open returns once the connection is asked for; JACK makes it a moment later.
  ASSERT_TRUE(WaitUntil([] {
    // jack_lsp -c prints a port's connections on indented lines below it, so a line break followed
    // by three spaces means that at least one exists. A message sent before that would not reach
    // the input.
    std::string connections;
    return RunProgram({"jack_lsp", "-c", "iw-sender:out"}, 5, &connections) == 0 &&
           connections.find("\n   ") != std::string::npos;
  }, 10));
  auto message = sent[0];
  sender.sendMessage(&message);
  ASSERT_TRUE(WaitUntil([&] { return mapper.Count() >= 1; }, 5));
  auto changes = Delivered();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].first, kVolume);
  EXPECT_DOUBLE_EQ(changes[0].second, 64.0 / 127.0);
  message = sent[1];
  sender.sendMessage(&message);
  // System exclusive data is picked up from the port with ReadSysEx and adds nothing to mapped.
  std::vector<unsigned char> sysEx = {0xF0, 0x7D, 1, 2, 3, 0xF7};
  sender.sendMessage(&sysEx);
  ASSERT_TRUE(WaitUntil([&] { return mapper.Count() >= 2; }, 5));
  changes = Delivered();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].first, kBend);
  // The bend joins two 7-bit bytes, low one first: 0 + 64 * 128 = 8192, of 16383 at most.
  EXPECT_DOUBLE_EQ(changes[0].second, 8192.0 / 16383.0);
  uint8_t read[16] = {};
  ASSERT_TRUE(WaitUntil([&] { return controller.Port()->ReadSysEx(read, sizeof read) == 6; }, 5));
  EXPECT_EQ(std::vector<uint8_t>(read, read + 6), (std::vector<uint8_t>{0xF0, 0x7D, 1, 2, 3, 0xF7}));
  EXPECT_EQ(mapper.mapped, 2);
}

TEST_F(MidiJackSlow, NotesFromJackMidiseqChangeNoParameter) {
  ChildProgram seq;
  // A loop of 4800 frames with note 60 at frame 0 and note 63 at 2400, each 2000 long. One round
  // gives two note-ons and two note-offs, so the eight messages awaited are two rounds.
  ASSERT_TRUE(seq.Start({"jack_midiseq", "seq", "4800", "0", "60", "2000", "2400", "63", "2000"}));
  ASSERT_TRUE(WaitUntil([] {
    std::vector<std::string> names;
    QvEnumerateMidiInDevices(&names);
    return std::find(names.begin(), names.end(), "seq:out") != names.end();
  }, 10));
  ASSERT_EQ(controller.Open("seq:out"), 0);
  ASSERT_TRUE(WaitUntil([&] { return mapper.Count() >= 8; }, 10));
  // messages is walked without the lock below, so delivery is stopped first.
  controller.Close();
  EXPECT_EQ(mapper.mapped, 0);
  for (const auto& m : mapper.messages) EXPECT_TRUE((m[0] & 0xF0) == 0x90 || (m[0] & 0xF0) == 0x80);
  EXPECT_TRUE(Delivered().empty());
}

}  // namespace
