// What the root widget's tick drives: every registered receiver gets the
// milliseconds since the window port attached, once per tick.
#pragma once

#include <cstdint>

class IZqTimerReceiver {
 public:
  virtual ~IZqTimerReceiver() = default;
  virtual void OnTimer(uint32_t milliseconds) = 0;
};
