/*
 * Checks the store that holds parameter changes until the audio thread collects them: one waiting
 * value per parameter, fixed at setup, so repeated writes replace each other and do not pile up.
 * The first tests use the store alone on one thread. The last goes through a PluginProcessor, with
 * two writing threads and one processing thread, and reads what the fake component recorded.
 */
#include "standalone/hosting/parameter_change_slots.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "standalone/hosting/plugin_processor.h"
#include "fake_component.h"
#include "platform/vst3/interface_ptr.h"

namespace {

// Taking empties the store, so a second call straight afterwards shows whether anything was left
// behind.
std::vector<ParameterChangeSlots::Change> TakeAll(ParameterChangeSlots& slots) {
  std::vector<ParameterChangeSlots::Change> out;
  ParameterChangeSlots::Change c{};
  while (slots.Take(c)) out.push_back(c);
  return out;
}

TEST(ParameterChangeSlots, KeepsTheLatestValueOfEachParameterInTheOrderTheyFirstWaited) {
  ParameterChangeSlots slots;
  slots.Setup({30, 10, 20, 10});
  // 10 is listed twice but gets one slot, hence 3 and not 4.
  EXPECT_EQ(slots.Capacity(), 3u);
  EXPECT_TRUE(slots.Write(20, 0.1));
  EXPECT_TRUE(slots.Write(10, 0.2));
  EXPECT_TRUE(slots.Write(20, 0.3));
  EXPECT_FALSE(slots.Write(99, 0.5));
  const auto taken = TakeAll(slots);
  ASSERT_EQ(taken.size(), 2u);
  // 20 was written first and again after 10: it keeps its place at the front and carries the newer
  // 0.3.
  EXPECT_EQ(taken[0].id, 20u);
  EXPECT_EQ(taken[0].value, 0.3);
  EXPECT_EQ(taken[1].id, 10u);
  EXPECT_TRUE(TakeAll(slots).empty());
}

TEST(ParameterChangeSlots, NeverOverflowsHoweverManyChangesWait) {
  ParameterChangeSlots slots;
  slots.Setup({1, 2});
  // Each round makes 20000 writes and takes out two values, the last of each parameter. Repeating
  // it shows that slots can be used again once taken.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 10000; ++i) {
      slots.Write(1, i);
      slots.Write(2, -i);
    }
    const auto taken = TakeAll(slots);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].value, 9999);
    EXPECT_EQ(taken[1].value, -9999);
  }
  slots.Write(1, 5);
  slots.Clear();
  EXPECT_TRUE(TakeAll(slots).empty());
}

TEST(ParameterChangeSlots, WithoutParametersHoldsNothing) {
  ParameterChangeSlots slots;
  slots.Setup({});
  EXPECT_FALSE(slots.Write(1, 0.5));
  EXPECT_TRUE(TakeAll(slots).empty());
}

// The UI thread and the MIDI thread edit one parameter while the audio
// thread runs: every value the plug-in sees was written, and the last
// written is the last it sees.
TEST(ParameterChangeSlotsThreads, TheLastOfTwoWritersWins) {
  using namespace Steinberg;
  auto fake = InterfacePtr<Hosting::FakeComponent>::adopt(new Hosting::FakeComponent);
  PluginProcessor processor;
  ASSERT_EQ(processor.Setup(fake.get(), {100}, 48000.0), 0);
  std::atomic<bool> writing{true};
  std::thread audio([&] {
    const ChannelLayout layout{1, 0, 2, 0};
    std::vector<float> in(16), out(32);
    while (writing.load()) processor.Process(in.data(), out.data(), 16, 0, &layout);
  });
  auto writer = [&](double base) {
    // The offsets stay below 0.02, so the writers fill two separate bands, from 0 and from 0.5. A
    // value mixed from two writes would most likely fall outside both.
    for (int i = 0; i < 20000; ++i) processor.QueueParameterChange(100, base + i * 1e-6);
  };
  std::thread ui(writer, 0.0);
  std::thread midi(writer, 0.5);
  ui.join();
  midi.join();
  // Written after both writers have been joined, so it is beyond doubt the last value.
  processor.QueueParameterChange(100, 0.875);
  writing.store(false);
  audio.join();
  const ChannelLayout layout{1, 0, 2, 0};
  std::vector<float> in(16), out(32);
  // The audio thread may have stopped before it saw 0.875; this call collects it if it still
  // waits. With that thread joined, the fake's records can be read without a lock.
  processor.Process(in.data(), out.data(), 16, 0, &layout);
  double last = -1;
  for (const auto& seen : fake->seen) {
    for (const auto& [id, value] : seen.changes) {
      ASSERT_EQ(id, 100u);
      ASSERT_TRUE((value >= 0 && value < 0.02) || (value >= 0.5 && value < 0.52) || value == 0.875) << value;
      last = value;
    }
  }
  EXPECT_EQ(last, 0.875);
}

}  // namespace
