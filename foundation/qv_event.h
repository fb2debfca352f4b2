// QvEvent: a manual-reset event. Once set it stays set, releasing every
// waiter, until it is reset. It starts unset. When its native object could
// not be made, Set and Reset do nothing and Wait fails.
#pragma once

#include <cstdint>

struct QvEventNative;

class QvEvent {
 public:
  QvEvent();
  virtual ~QvEvent();
  QvEvent(const QvEvent&) = delete;
  QvEvent& operator=(const QvEvent&) = delete;

  // Waits until the event is set, at most milliseconds (negative: without
  // limit; 0: only looks). -> true only when the event was set in time
  bool Wait(int32_t milliseconds);
  void Set();
  void Reset();

 private:
  QvEventNative* native_;
};
