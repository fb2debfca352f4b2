/*
 * Keeps descriptor watches and timers in two lists and calls them only when signalDescriptor or
 * advance is called, against a simulated clock. Registration takes a reference on the handler;
 * unregistering or destroying the loop gives it back.
 */
#include "platform/vst3/testing/run_loop.h"

#include <algorithm>

namespace Steinberg::HostKit {

RunLoop::~RunLoop() {
  for (const Watch& w : handlers_) w.handler->release();
  for (const Timer& t : timers_) t.handler->release();
}

tresult RunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) {
  if (handler == nullptr || fd < 0) return kInvalidArgument;
  for (const Watch& w : handlers_) {
    // Either match refuses: a descriptor has one handler, and a handler watches one descriptor.
    if (w.fd == fd || w.handler == handler) return kInvalidArgument;
  }
  handler->addRef();
  handlers_.push_back({handler, fd});
  return kResultOk;
}

tresult RunLoop::unregisterEventHandler(Linux::IEventHandler* handler) {
  if (handler == nullptr) return kInvalidArgument;
  auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](const Watch& w) { return w.handler == handler; });
  if (it == handlers_.end()) return kResultFalse;
  // Erased before the release, which may destroy the handler, so the list never holds a dangling
  // pointer.
  handlers_.erase(it);
  handler->release();
  return kResultOk;
}

tresult RunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) {
  if (handler == nullptr || milliseconds == 0) return kInvalidArgument;
  for (const Timer& t : timers_) {
    if (t.handler == handler) return kInvalidArgument;
  }
  handler->addRef();
  // The first call is due one full interval from now; the rising order number settles ties.
  timers_.push_back({handler, milliseconds, now_ + milliseconds, nextOrder_++});
  return kResultOk;
}

tresult RunLoop::unregisterTimer(Linux::ITimerHandler* handler) {
  if (handler == nullptr) return kInvalidArgument;
  auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.handler == handler; });
  if (it == timers_.end()) return kResultFalse;
  timers_.erase(it);
  handler->release();
  return kResultOk;
}

bool RunLoop::signalDescriptor(Linux::FileDescriptor fd) {
  auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](const Watch& w) { return w.fd == fd; });
  if (it == handlers_.end()) return false;
  // Held across the call: the handler may unregister itself inside it.
  Linux::IEventHandler* handler = it->handler;
  handler->addRef();
  handler->onFDIsSet(fd);
  handler->release();
  return true;
}

int32 RunLoop::advance(uint64 milliseconds) {
  const uint64 end = now_ + milliseconds;
  int32 calls = 0;
  // Each round searches the list afresh, because a callback may add or remove timers and
  // invalidate iterators. With timers of 10 and 15 ms registered in that order, advance(30) from 0
  // calls them at 10, 15, 20, 30 and 30: five calls, the 10 ms timer first at the tie.
  for (;;) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->due > end) continue;
      if (next == timers_.end() || it->due < next->due || (it->due == next->due && it->order < next->order)) {
        next = it;
      }
    }
    if (next == timers_.end()) break;
    // The clock shows the due time during the callback, so a timer registered there counts from
    // that moment.
    now_ = next->due;
    // Rescheduled before the callback, since next may be invalid after it, and from the due time,
    // so large steps cause no drift.
    next->due += next->interval;
    Linux::ITimerHandler* handler = next->handler;
    handler->addRef();
    handler->onTimer();
    handler->release();
    ++calls;
  }
  now_ = end;
  return calls;
}

bool RunLoop::watches(Linux::FileDescriptor fd) const {
  return std::any_of(handlers_.begin(), handlers_.end(), [&](const Watch& w) { return w.fd == fd; });
}

std::vector<Linux::FileDescriptor> RunLoop::descriptors() const {
  std::vector<Linux::FileDescriptor> fds;
  for (const Watch& w : handlers_) fds.push_back(w.fd);
  return fds;
}

uint64 RunLoop::nextTimerIn() const {
  uint64 next = 0;
  for (const Timer& t : timers_) {
    // With timers of 10 and 15 ms after advance(12), the waits are 8 and 3, so the result is 3.
    const uint64 in = t.due > now_ ? t.due - now_ : 0;
    if (next == 0 || in < next) next = in;
  }
  return next;
}

}  // namespace Steinberg::HostKit
