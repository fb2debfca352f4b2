// A periodic timer of the program's own on a timerfd, as a run-loop
// source: each expiry (however many periods passed) calls the callback
// once with the timer's id.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "standalone/runloop/run_loop_source.h"

class TimerFdSource : public RunLoopSource {
 public:
  using Callback = std::function<void(int32_t id)>;

  TimerFdSource(int32_t id, uint32_t periodMs, Callback callback);
  ~TimerFdSource() override;
  TimerFdSource(const TimerFdSource&) = delete;
  TimerFdSource& operator=(const TimerFdSource&) = delete;

  // False when the timerfd cannot be made or armed.
  bool Start();
  void Stop();
  bool Running() const { return running_; }

  std::vector<int> GetFds() const override;
  uint32_t GetTimeoutMs() const override { return kNoTimeout; }
  void Dispatch() override;

 private:
  int32_t id_;
  uint32_t periodMs_;
  Callback callback_;
  int fd_ = -1;
  bool running_ = false;
};
