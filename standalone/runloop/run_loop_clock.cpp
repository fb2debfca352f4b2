/*
 * Turns the CLOCK_MONOTONIC time into whole milliseconds, dropping the fraction of a millisecond.
 */
#include "standalone/runloop/run_loop_clock.h"

#include <time.h>

uint64_t MonotonicRunLoopClock::NowMs() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}
