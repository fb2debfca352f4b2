// The UI run loop's costs: one descriptor event from write to handler,
// and one turn in which 64 registered timers are all due.
#include <benchmark/benchmark.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <vector>

#include "platform/vst3/hosting/kit_object.h"
#include "standalone/runloop/ui_run_loop.h"

namespace {

using namespace Steinberg;

struct Reader : Hosting::KitObject<Linux::IEventHandler> {
  int64_t calls = 0;
  void onFDIsSet(Linux::FileDescriptor fd) override {
    uint64_t count = 0;
    // Reading an eventfd resets its counter to zero, so the descriptor stays unreadable until the
    // next write. With nothing to read the result is -1, which does not equal the size, and the
    // call is not counted.
    if (read(fd, &count, sizeof count) == sizeof count) ++calls;
  }
};

struct Ticker : Hosting::KitObject<Linux::ITimerHandler> {
  int64_t calls = 0;
  void onTimer() override { ++calls; }
};

void BM_RunLoopFdEvent(benchmark::State& state) {
  UIRunLoop loop;
  // Non-blocking, so a read with the counter at zero returns at once and cannot hang the
  // benchmark.
  const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  auto* reader = new Reader;
  loop.RegisterEventHandler(reader, fd, nullptr);
  const uint64_t one = 1;
  for (auto _ : state) {
    if (write(fd, &one, sizeof one) != sizeof one) state.SkipWithError("write");
    benchmark::DoNotOptimize(loop.RunOnce(0));
  }
  // Holds only if each write reached the handler in its own turn; two writes merged into one read
  // would leave calls short.
  if (reader->calls != static_cast<int64_t>(state.iterations())) state.SkipWithError("missed events");
  loop.UnregisterEventHandler(reader);
  reader->release();
  close(fd);
}
BENCHMARK(BM_RunLoopFdEvent);

void BM_RunLoopTick64Timers(benchmark::State& state) {
  // Declared before the loop, which gets its address, so it is destroyed after the loop.
  SteppedRunLoopClock clock;
  UIRunLoop loop(&clock);
  std::vector<Ticker*> timers;
  for (int i = 0; i < 64; ++i) {
    timers.push_back(new Ticker);
    loop.RegisterTimer(timers.back(), 10, nullptr);
  }
  for (auto _ : state) {
    // The step equals the timers' interval, so all 64 fall due each turn without real waiting:
    // after 3 iterations each Ticker should stand at 3.
    clock.Step(10);
    benchmark::DoNotOptimize(loop.RunOnce(0));
  }
  for (Ticker* t : timers) {
    if (t->calls != static_cast<int64_t>(state.iterations())) state.SkipWithError("missed ticks");
    loop.UnregisterTimer(t);
    t->release();
  }
}
BENCHMARK(BM_RunLoopTick64Timers);

}  // namespace
