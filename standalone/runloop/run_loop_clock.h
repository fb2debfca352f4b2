// Where the UI thread's run loop reads the time: the monotonic clock, or a
// clock the tests step by hand.
#pragma once

#include <cstdint>

class RunLoopClock {
 public:
  virtual ~RunLoopClock() = default;
  // Milliseconds from an arbitrary start; never goes back.
  virtual uint64_t NowMs() const = 0;
};

class MonotonicRunLoopClock : public RunLoopClock {
 public:
  uint64_t NowMs() const override;
};

// Stands still until stepped.
class SteppedRunLoopClock : public RunLoopClock {
 public:
  uint64_t NowMs() const override { return now_; }
  void Step(uint64_t milliseconds) { now_ += milliseconds; }

 private:
  uint64_t now_ = 0;
};
