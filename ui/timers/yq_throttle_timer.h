// A hidden widget that only raises its expired flag once strictly more than
// its interval has passed since the first tick it saw; its owner reads the
// flag. Registered and unregistered through the timer-ticks flag.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_widget.h"

class YqThrottleTimer : public ZqWidget {
 public:
  // Added to parent when one is given; does not start.
  YqThrottleTimer(ZqWidget* parent, uint32_t intervalMs);

  void OnTimer(uint32_t now) override;

  // Clears the expired flag and counts again from the next tick.
  void Start();
  void Stop();
  bool IsExpired() const { return expired_; }
  void ClearExpired() { expired_ = false; }

 private:
  uint32_t interval_;
  uint32_t startTick_ = 0;
  bool counting_ = false;
  bool expired_ = false;
};
