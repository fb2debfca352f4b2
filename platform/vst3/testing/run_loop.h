// A host run loop the test drives: it never waits on anything; the test says
// which descriptor became ready and how much time passed. It refuses what
// Linux hosts refuse: a second handler for one descriptor, a handler or timer
// registered twice, a timer of 0 ms. It keeps a reference to each handler
// while registered, and handlers may unregister (themselves or others) from
// inside their callbacks.
#pragma once

#include <vector>

#include "platform/vst3/run_loop.h"
#include "platform/vst3/hosting/kit_object.h"

namespace Steinberg::HostKit {

class RunLoop : public Hosting::KitObject<Linux::IRunLoop> {
 public:
  tresult registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override;
  tresult unregisterEventHandler(Linux::IEventHandler* handler) override;
  tresult registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override;
  tresult unregisterTimer(Linux::ITimerHandler* handler) override;

  // Calls the handler of `fd`; false when none is registered.
  bool signalDescriptor(Linux::FileDescriptor fd);
  // Moves the clock on, calling each timer once for every interval that
  // ends within the step, in time order (registration order on ties). The
  // number of timer calls made.
  int32 advance(uint64 milliseconds);

  int32 eventHandlerCount() const { return static_cast<int32>(handlers_.size()); }
  int32 timerCount() const { return static_cast<int32>(timers_.size()); }
  bool watches(Linux::FileDescriptor fd) const;
  // The watched descriptors in registration order, for a caller that
  // polls them itself.
  std::vector<Linux::FileDescriptor> descriptors() const;
  // The least time until a timer is due; 0 without timers.
  uint64 nextTimerIn() const;
  uint64 now() const { return now_; }

 protected:
  ~RunLoop() override;

 private:
  struct Watch {
    Linux::IEventHandler* handler;
    Linux::FileDescriptor fd;
  };
  struct Timer {
    Linux::ITimerHandler* handler;
    uint64 interval;
    uint64 due;
    uint64 order;
  };
  std::vector<Watch> handlers_;
  std::vector<Timer> timers_;
  uint64 now_ = 0;
  uint64 nextOrder_ = 0;
};

}  // namespace Steinberg::HostKit
