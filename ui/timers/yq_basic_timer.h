// A hidden child widget that, once strictly more than its interval has
// passed since the first tick it saw, sends its message code from itself, so
// that its parent and the parent's controller hear it; once or repeatedly.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_widget.h"

class YqBasicTimer : public ZqWidget {
 public:
  static constexpr ZqNotifyCode kDefaultMessage = ZqFourCC("!cu0");

  // Added to parent (with redraw) when one is given; does not start.
  YqBasicTimer(ZqWidget* parent, uint32_t intervalMs, bool repeating);

  void OnTimer(uint32_t now) override;

  void Start();
  // The count begins again with the default message; starts when stopped.
  void Rearm();
  void Stop();
  // On a running timer the new interval counts from the next tick.
  void SetInterval(uint32_t intervalMs);
  // A negative code stands for the default message.
  void SetMessage(int32_t code) { message_ = code; }
  bool IsStopped() const { return !running_; }

  uint32_t Interval() const { return interval_; }
  int32_t Message() const { return message_; }
  bool IsRepeating() const { return repeating_; }

 private:
  uint32_t interval_;
  uint32_t startTick_ = 0;
  uint32_t elapsed_ = 0;
  // Whether start tick holds a tick; a tick at 0 ms is a real start.
  bool counting_ = false;
  bool running_ = false;
  bool repeating_;
  int32_t message_ = -1;
};
