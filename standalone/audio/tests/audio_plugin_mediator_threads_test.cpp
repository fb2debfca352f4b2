// The mediator driven from a fake audio thread: PortAudio and JACK are not
// built with ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "standalone/audio/audio_plugin_mediator.h"
#include "platform/vst3/interface_ptr.h"
#include "standalone/audio/tests/counting_component.h"

using namespace Steinberg;

// One thread calls ProcessAudio without pause while this one starts and stops the mediator 300
// times. The component counts a process call that enters while its processing flag is down, so a
// stop that returns with a callback still on its way in shows up as a count above zero.
TEST(AudioPluginMediatorThreads, NoCallbackIsInsideProcessWhenThePlugInStops) {
  auto component = InterfacePtr<Hosting::CountingComponent>::adopt(new Hosting::CountingComponent);
  component->record = false;
  PluginProcessor processor;
  ASSERT_EQ(processor.Setup(component.get(), {1}, 48000.0), 0);
  AudioPluginMediator mediator;
  mediator.SetProcessLink(&processor);
  mediator.SetSettingsTarget(&processor);

  std::atomic<bool> done{false};
  std::atomic<long> calls{0};
  std::thread audio([&] {
    const ChannelLayout layout{1, 0, 2, 0};
    std::vector<float> in(64, 0.25f);
    std::vector<float> out(128);
    while (!done.load()) {
      mediator.ProcessAudio(in.data(), out.data(), 64, 0, &layout);
      calls.fetch_add(1);
    }
  });
  for (int round = 0; round < 300; ++round) {
    ASSERT_EQ(mediator.StartProcessing(), 0);
    // The count rises after a call returns, so the first new one may belong to a call begun before
    // the start. The second began after it.
    const long before = calls.load();
    while (calls.load() < before + 2) std::this_thread::yield();
    // Even rounds stop through StopProcessing, odd ones through StreamWillClose.
    ASSERT_EQ(round % 2 == 0 ? mediator.StopProcessing() : mediator.StreamWillClose(), 0);
  }
  done.store(true);
  audio.join();
  EXPECT_EQ(component->callsWhileStopped.load(), 0);
}
