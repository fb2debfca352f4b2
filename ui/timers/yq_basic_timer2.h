// A light timer object (no widget) on its owner's root ticks: once at least
// its interval has passed it calls its receiver, which tells its timers
// apart by id. The creator owns it; destroying it while running unregisters
// it from the owner's root, so the owner must still be alive then.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_timer_receiver.h"

class ZqWidget;

class YqBasicTimer2 : public IZqTimerReceiver {
 public:
  class IReceiver {
   public:
    virtual ~IReceiver() = default;
    virtual void OnTimerFired(YqBasicTimer2* timer) = 0;
  };

  // Does not start.
  YqBasicTimer2(ZqWidget* owner, IReceiver* receiver, uint32_t id, uint32_t intervalMs, bool oneShot);
  ~YqBasicTimer2() override;
  YqBasicTimer2(const YqBasicTimer2&) = delete;
  YqBasicTimer2& operator=(const YqBasicTimer2&) = delete;

  void OnTimer(uint32_t now) override;

  // Starting a running timer restarts its count.
  void Start();
  void Stop();
  // Back to a 250 ms one-shot, running again when it was running.
  void Reset();

  uint32_t Id() const { return id_; }
  uint32_t Interval() const { return interval_; }
  void SetInterval(uint32_t intervalMs) { interval_ = intervalMs; }
  bool IsOneShot() const { return oneShot_; }
  bool IsRunning() const { return running_; }
  uint32_t FireCount() const { return fireCount_; }

 private:
  ZqWidget* owner_;
  IReceiver* receiver_;
  uint32_t id_;
  uint32_t interval_;
  bool oneShot_;
  uint32_t startTick_ = 0;
  // Whether start tick holds a tick; a tick at 0 ms is a real start.
  bool counting_ = false;
  bool running_ = false;
  uint32_t fireCount_ = 0;
};
