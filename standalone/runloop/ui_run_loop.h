// The UI thread's one loop: a single poll over the wake-up eventfd, the
// quit signals' signalfd, the descriptors of the standalone's own sources
// (toolkit ports, the editor windows' X connection) and every descriptor
// a plug-in registered, with the timeout of the earliest timer.
//
// Registrations come in through a FrameRunLoop, the IRunLoop a plug-in
// view gets from its frame, and are tagged with it, so what a view left
// registered goes when its frame lets go. Each registration holds one
// reference to its handler. A descriptor that comes back invalid or in
// error is dropped with one log line rather than polled again. A timer
// that missed periods (a long handler, a stepped clock) fires once and
// then keeps its period from now, never in a burst.
//
// Threads: everything on the UI thread, except Wake and Quit.
#pragma once

#include <poll.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vst3/run_loop.h"
#include "standalone/runloop/run_loop_clock.h"
#include "standalone/runloop/run_loop_source.h"

class UIRunLoop {
 public:
  using Log = std::function<void(const std::string&)>;

  // A null clock is the monotonic clock.
  explicit UIRunLoop(RunLoopClock* clock = nullptr);
  // Releases every handler still registered.
  ~UIRunLoop();
  UIRunLoop(const UIRunLoop&) = delete;
  UIRunLoop& operator=(const UIRunLoop&) = delete;

  // The IRunLoop calls, for the registrations of `owner`. Refused with
  // kInvalidArgument: a null handler, a negative descriptor, a descriptor
  // already watched, a handler already registered, a 0 ms timer.
  // Unregistering an unknown handler: kResultFalse.
  Steinberg::tresult RegisterEventHandler(Steinberg::Linux::IEventHandler* handler, int fd,
                                          const void* owner);
  Steinberg::tresult UnregisterEventHandler(Steinberg::Linux::IEventHandler* handler);
  Steinberg::tresult RegisterTimer(Steinberg::Linux::ITimerHandler* handler, uint64_t milliseconds,
                                   const void* owner);
  Steinberg::tresult UnregisterTimer(Steinberg::Linux::ITimerHandler* handler);
  // Drops (and releases) every registration made for owner.
  void ReleaseOwner(const void* owner);

  // Sources are not owned; each must be removed before it goes.
  void AddSource(RunLoopSource* source);
  void RemoveSource(RunLoopSource* source);

  // Blocks SIGINT and SIGTERM in the calling thread and watches them
  // through a signalfd: either ends Run. Call it before the process starts
  // other threads, which inherit the mask. false when the signalfd cannot
  // be made.
  bool WatchQuitSignals();

  // One turn: waits at most maxWaitMs (-1: until something happens) for a
  // descriptor, a source's or a timer's time, then calls what is ready,
  // steps the sources and fires the due timers. The handler calls made.
  int32_t RunOnce(int32_t maxWaitMs);
  // Turns until Quit (or a quit signal).
  void Run();
  // Any thread.
  void Quit();
  bool QuitRequested() const { return quit_.load(); }
  // Any thread: the next (or current) wait returns at once and the wake
  // callback runs on the UI thread.
  void Wake();
  void SetWakeCallback(std::function<void()> callback) { onWake_ = std::move(callback); }
  // Where the loop's complaints go (standard error by default).
  void SetLog(Log log) { log_ = std::move(log); }

  int32_t EventHandlerCount() const { return static_cast<int32_t>(watches_.size()); }
  int32_t TimerCount() const { return static_cast<int32_t>(timers_.size()); }
  bool Watches(int fd) const;
  uint64_t NowMs() const { return clock_->NowMs(); }

 private:
  struct Watch {
    Steinberg::Linux::IEventHandler* handler;
    int fd;
    const void* owner;
    uint64_t serial;
  };
  struct Timer {
    Steinberg::Linux::ITimerHandler* handler;
    uint64_t interval;
    uint64_t due;
    const void* owner;
    uint64_t serial;
  };

  int32_t WaitTimeout(int32_t maxWaitMs) const;
  int32_t CallReadyWatches(const std::vector<pollfd>& polled, const std::vector<uint64_t>& serials,
                           size_t firstWatch);
  int32_t FireDueTimers();
  void DropWatch(uint64_t serial, const char* why);
  void Complain(const std::string& line) const;

  std::unique_ptr<RunLoopClock> ownClock_;
  RunLoopClock* clock_;
  int wakeFd_ = -1;
  int signalFd_ = -1;
  std::atomic<bool> quit_{false};
  std::function<void()> onWake_;
  Log log_;
  std::vector<RunLoopSource*> sources_;
  std::vector<Watch> watches_;
  std::vector<Timer> timers_;
  uint64_t nextSerial_ = 1;
};
