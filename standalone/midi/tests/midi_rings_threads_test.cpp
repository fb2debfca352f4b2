// The port's rings with the MIDI thread and the UI thread at them together.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "fake_midi_system.h"
#include "standalone/midi/qv_system_midi_msg_port.h"

namespace {

// OnMidiMessage runs on the sending thread while the test reads seen, so the count is atomic.
class Counter : public IQvMidiInConsumerDelegate {
 public:
  std::atomic<int> seen{0};
  void OnMidiMessage(const uint8_t[3]) override { seen.fetch_add(1); }
};

TEST(MidiRingsThreads, ShortMessagesArriveWholeAndInOrderWhileTheConsumerComesAndGoes) {
  QvSystemMidiMsgPort port("x");
  port.SetSystemPort(std::make_unique<FakeMidiInPort>(MidiInputSource{RtMidi::UNIX_JACK, 0, "x"}, 0), 0);
  // Must stay within 16384, the range of two 7-bit bytes, or the numbers would wrap and fail the
  // order check.
  constexpr int kMessages = 16000;  // numbered in two 7-bit data bytes
  Counter consumer;
  std::atomic<bool> done{false};
  std::thread midi([&] {
    for (int i = 0; i < kMessages; ++i) {
      const uint8_t m[3] = {0xB0, static_cast<uint8_t>(i & 0x7F), static_cast<uint8_t>((i >> 7) & 0x7F)};
      while (port.OnShortMessage(nullptr, m) == -9413) std::this_thread::yield();
    }
    done.store(true);
  });
  int read = 0;
  int last = -1;
  bool ordered = true;
  // Emptying the ring on each turn is what lets the sender go on, since it retries while the ring
  // is full.
  for (int turn = 0; !done.load() || turn % 2 == 1; ++turn) {
    port.SetConsumer(turn % 64 == 1 ? &consumer : nullptr);
    uint8_t m[4];
    while (port.ReadMessage(m) == 4) {
      // Gaps are fine, as the consumer takes some messages, but the numbers must rise. Message 300
      // travels as 44 and 2, and 44 | (2 << 7) is 300 again.
      const int n = m[1] | (m[2] << 7);
      if (m[0] != 0xB0 || m[3] != 0 || n <= last) ordered = false;
      last = n;
      ++read;
    }
  }
  midi.join();
  // After the join nothing is added, so this last pass empties the ring; ring and consumer
  // together must then account for every message once.
  port.SetConsumer(nullptr);
  uint8_t m[4];
  while (port.ReadMessage(m) == 4) ++read;
  EXPECT_TRUE(ordered);
  EXPECT_EQ(read + consumer.seen.load(), kMessages);
}

TEST(MidiRingsThreads, SystemExclusiveDataAndItsReaderShareTheRing) {
  QvSystemMidiMsgPort port("x");
  port.SetSystemPort(std::make_unique<FakeMidiInPort>(MidiInputSource{RtMidi::UNIX_JACK, 0, "x"}, 0), 0);
  std::atomic<bool> done{false};
  std::thread midi([&] {
    const uint8_t message[] = {0xF0, 1, 2, 3, 4, 5, 0xF7};
    for (int i = 0; i < 2000; ++i) port.OnLongMessage(nullptr, message, sizeof message);
    done.store(true);
  });
  int whole = 0;
  bool intact = true;
  const auto readAll = [&] {
    uint8_t read[16];
    for (uint32_t n; (n = port.ReadSysEx(read, sizeof read)) != 0; ++whole) {
      if (n != 7 || read[0] != 0xF0 || read[6] != 0xF7) intact = false;
    }
  };
  while (!done.load()) readAll();
  midi.join();
  // Takes what arrived between the last pass and done being set.
  readAll();
  // 2000 messages of 7 bytes fit in the ring: none is lost.
  EXPECT_TRUE(intact);
  EXPECT_EQ(whole, 2000);
}

}  // namespace
