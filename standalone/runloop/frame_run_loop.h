// The IRunLoop one plug-in view gets from its frame: it passes the view's
// registrations to the UI thread's loop under its own tag, so the frame
// can drop whatever the view left registered once the view is removed.
#pragma once

#include "platform/vst3/hosting/kit_object.h"
#include "platform/vst3/run_loop.h"
#include "standalone/runloop/ui_run_loop.h"

class FrameRunLoop : public Steinberg::Hosting::KitObject<Steinberg::Linux::IRunLoop> {
 public:
  // The loop outlives this object's registrations (ReleaseAll, or the
  // destructor).
  explicit FrameRunLoop(UIRunLoop* loop) : loop_(loop) {}

  Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                          Steinberg::Linux::FileDescriptor fd) override {
    return loop_->RegisterEventHandler(handler, fd, this);
  }
  Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override {
    return loop_->UnregisterEventHandler(handler);
  }
  Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                   Steinberg::Linux::TimerInterval milliseconds) override {
    return loop_->RegisterTimer(handler, milliseconds, this);
  }
  Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override {
    return loop_->UnregisterTimer(handler);
  }

  // Drops every registration made through this object.
  void ReleaseAll() { loop_->ReleaseOwner(this); }
  UIRunLoop* Loop() const { return loop_; }

 protected:
  ~FrameRunLoop() override { ReleaseAll(); }

 private:
  UIRunLoop* loop_;
};
