// How long a message posted from another thread takes to reach the window
// port's handler on the UI thread: the UI thread sleeps in poll on the
// port's descriptors, as the standalone's and the host's loops do, wakes on
// the eventfd and runs one Dispatch. The aim is within 20 microseconds.
#include <benchmark/benchmark.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Handler : ZqWindowPort::IMsgHandler {
  std::atomic<uint64_t> seen{0};
  void HandleWindowMessage(uint32_t, uintptr_t, void*) override { seen.fetch_add(1, std::memory_order_release); }
};

void BM_PostReachesHandler(benchmark::State& state) {
  ZqToolkitInit(0);
  auto port = ZqWindowPortHeadless::Create(64, 64);
  Handler handler;
  port->SetMsgHandler(&handler, nullptr);
  std::atomic<bool> stop{false};
  std::thread ui([&] {
    while (!stop.load(std::memory_order_acquire)) {
      std::vector<pollfd> fds;
      for (int fd : port->GetFds()) fds.push_back({fd, POLLIN, 0});
      poll(fds.data(), fds.size(), 100);
      port->RunPending();
    }
  });
  uint64_t sent = 0;
  double worst = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    port->PostToHandler(1, 0);
    ++sent;
    while (handler.seen.load(std::memory_order_acquire) < sent) {
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
    // Let the UI thread fall asleep again, so that every post wakes it.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  stop.store(true, std::memory_order_release);
  port->PostToHandler(0, 0);
  ui.join();
  state.counters["worst_us"] = worst * 1e6;
  port.reset();
  ZqToolkitShutdown();
}
BENCHMARK(BM_PostReachesHandler)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
