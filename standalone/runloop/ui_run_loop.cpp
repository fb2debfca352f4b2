/*
 * Runs one poll per turn, then the wake callback, quit signals, ready watches, source steps and
 * due timers, in that order. Watches and timers each hold one handler reference and a serial from
 * a shared counter. A turn finds them again by serial instead of keeping iterators, because a
 * handler may change the lists or run a nested turn. Quit and Wake touch just the atomic flag and
 * the eventfd, which is what lets other threads call them.
 */
#include "standalone/runloop/ui_run_loop.h"

#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Steinberg;

UIRunLoop::UIRunLoop(RunLoopClock* clock) : clock_(clock) {
  if (clock_ == nullptr) {
    ownClock_ = std::make_unique<MonotonicRunLoopClock>();
    clock_ = ownClock_.get();
  }
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

UIRunLoop::~UIRunLoop() {
  // Taken out first: a handler's last release may reach back into the loop.
  std::vector<Watch> watches;
  watches.swap(watches_);
  std::vector<Timer> timers;
  timers.swap(timers_);
  for (const Watch& w : watches) w.handler->release();
  for (const Timer& t : timers) t.handler->release();
  if (wakeFd_ >= 0) close(wakeFd_);
  if (signalFd_ >= 0) close(signalFd_);
}

tresult UIRunLoop::RegisterEventHandler(Linux::IEventHandler* handler, int fd, const void* owner) {
  if (handler == nullptr || fd < 0) return kInvalidArgument;
  for (const Watch& w : watches_) {
    if (w.fd == fd || w.handler == handler) return kInvalidArgument;
  }
  handler->addRef();
  watches_.push_back({handler, fd, owner, nextSerial_++});
  return kResultOk;
}

tresult UIRunLoop::UnregisterEventHandler(Linux::IEventHandler* handler) {
  if (handler == nullptr) return kInvalidArgument;
  auto it =
      std::find_if(watches_.begin(), watches_.end(), [&](const Watch& w) { return w.handler == handler; });
  if (it == watches_.end()) return kResultFalse;
  // Erased before the release: that may destroy the handler, whose destructor may call back into
  // the loop and must not find this entry.
  watches_.erase(it);
  handler->release();
  return kResultOk;
}

tresult UIRunLoop::RegisterTimer(Linux::ITimerHandler* handler, uint64_t milliseconds, const void* owner) {
  if (handler == nullptr || milliseconds == 0) return kInvalidArgument;
  for (const Timer& t : timers_) {
    if (t.handler == handler) return kInvalidArgument;
  }
  handler->addRef();
  // The first call comes a full interval from now: registered at 1000 with 250 ms, the timer is
  // due at 1250.
  timers_.push_back({handler, milliseconds, clock_->NowMs() + milliseconds, owner, nextSerial_++});
  return kResultOk;
}

tresult UIRunLoop::UnregisterTimer(Linux::ITimerHandler* handler) {
  if (handler == nullptr) return kInvalidArgument;
  auto it =
      std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.handler == handler; });
  if (it == timers_.end()) return kResultFalse;
  timers_.erase(it);
  handler->release();
  return kResultOk;
}

void UIRunLoop::ReleaseOwner(const void* owner) {
  // Handlers are gathered first and released once both lists are settled, since a release that
  // re-enters the loop could invalidate the iterators. An object with both a watch and a timer is
  // gathered twice, once for each reference.
  std::vector<FUnknown*> released;
  for (auto it = watches_.begin(); it != watches_.end();) {
    if (it->owner != owner) {
      ++it;
      continue;
    }
    released.push_back(it->handler);
    it = watches_.erase(it);
  }
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->owner != owner) {
      ++it;
      continue;
    }
    released.push_back(it->handler);
    it = timers_.erase(it);
  }
  for (FUnknown* handler : released) handler->release();
}

void UIRunLoop::AddSource(RunLoopSource* source) {
  if (source != nullptr && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
    sources_.push_back(source);
  }
}

void UIRunLoop::RemoveSource(RunLoopSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

bool UIRunLoop::WatchQuitSignals() {
  sigset_t quitSignals;
  sigemptyset(&quitSignals);
  sigaddset(&quitSignals, SIGINT);
  sigaddset(&quitSignals, SIGTERM);
  // Blocking comes first: an unblocked SIGINT or SIGTERM would take its usual action instead of
  // waiting to be read from the signalfd.
  if (pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr) != 0) return false;
  // With signalFd_ at -1 this makes a descriptor; a repeated call updates the existing one and
  // leaks nothing.
  const int fd = signalfd(signalFd_, &quitSignals, SFD_CLOEXEC | SFD_NONBLOCK);
  if (fd < 0) return false;
  signalFd_ = fd;
  return true;
}

void UIRunLoop::Quit() {
  // Set before the wake, so that a loop roused by the eventfd already sees the flag when Run tests
  // it.
  quit_.store(true);
  Wake();
}

void UIRunLoop::Wake() {
  if (wakeFd_ < 0) return;
  const uint64_t one = 1;
  // A full counter still wakes the loop; nothing more to do then.
  [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
}

bool UIRunLoop::Watches(int fd) const {
  return std::any_of(watches_.begin(), watches_.end(), [&](const Watch& w) { return w.fd == fd; });
}

void UIRunLoop::Run() {
  while (!quit_.load()) RunOnce(-1);
}

int32_t UIRunLoop::WaitTimeout(int32_t maxWaitMs) const {
  // UINT64_MAX means no limit, so each min below can narrow it without a special case. With
  // maxWaitMs 100, a source asking for 40 and a timer due in 15 ms, the result is 15.
  uint64_t wait = maxWaitMs < 0 ? UINT64_MAX : static_cast<uint64_t>(maxWaitMs);
  for (const RunLoopSource* source : sources_) {
    const uint32_t in = source->GetTimeoutMs();
    if (in != RunLoopSource::kNoTimeout) wait = std::min<uint64_t>(wait, in);
  }
  if (!timers_.empty()) {
    const uint64_t now = clock_->NowMs();
    // An overdue timer gives 0; the plain unsigned subtraction would wrap to a huge wait.
    for (const Timer& t : timers_) wait = std::min<uint64_t>(wait, t.due > now ? t.due - now : 0);
  }
  if (wait == UINT64_MAX) return -1;
  return static_cast<int32_t>(std::min<uint64_t>(wait, INT32_MAX));
}

int32_t UIRunLoop::RunOnce(int32_t maxWaitMs) {
  // Locals, not members: a handler may run a nested turn (a modal loop).
  std::vector<pollfd> polled;
  std::vector<uint64_t> serials;
  polled.reserve(2 + watches_.size() + sources_.size());
  serials.reserve(watches_.size());
  polled.push_back({wakeFd_, POLLIN, 0});
  polled.push_back({signalFd_, POLLIN, 0});  // a negative fd is skipped by poll
  for (const RunLoopSource* source : sources_) {
    for (int fd : source->GetFds()) polled.push_back({fd, POLLIN, 0});
  }
  // From here on polled and serials run in step: with one source descriptor firstWatch is 3, and
  // polled[4] belongs to serials[1].
  const size_t firstWatch = polled.size();
  for (const Watch& w : watches_) {
    polled.push_back({w.fd, POLLIN, 0});
    serials.push_back(w.serial);
  }
  const int ready = poll(polled.data(), polled.size(), WaitTimeout(maxWaitMs));
  // An interrupted poll is no error. After any failure the sources and due timers still get their
  // step, but no descriptor results are used.
  if (ready < 0 && errno != EINTR) Complain(std::string("poll failed: ") + std::strerror(errno));

  int32_t calls = 0;
  if (ready > 0 && (polled[0].revents & POLLIN) != 0) {
    uint64_t count = 0;
    // One read resets the counter, so three Wake calls before this turn give one callback. Reading
    // first keeps a Wake made inside the callback for the next turn.
    [[maybe_unused]] const ssize_t n = read(wakeFd_, &count, sizeof count);
    if (onWake_) onWake_();
  }
  if (ready > 0 && (polled[1].revents & POLLIN) != 0) {
    signalfd_siginfo info{};
    while (read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) quit_.store(true);
  }
  if (ready > 0) calls += CallReadyWatches(polled, serials, firstWatch);
  // A copy: a source's step may add or remove sources.
  const std::vector<RunLoopSource*> sources = sources_;
  for (RunLoopSource* source : sources) {
    // Checked against the live list before the pointer is used, as a source removed by an earlier
    // step may already be destroyed.
    if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) source->Dispatch();
  }
  calls += FireDueTimers();
  return calls;
}

int32_t UIRunLoop::CallReadyWatches(const std::vector<pollfd>& polled, const std::vector<uint64_t>& serials,
                                    size_t firstWatch) {
  int32_t calls = 0;
  for (size_t i = firstWatch; i < polled.size(); ++i) {
    const short revents = polled[i].revents;
    if (revents == 0) continue;
    // Matched by serial, not by fd: an earlier handler in this pass may close a descriptor and
    // register a new one under the same number, which must not receive the old event.
    const uint64_t serial = serials[i - firstWatch];
    // A hang-up alone (POLLHUP) does not count as an error here and still reaches the handler.
    if ((revents & (POLLNVAL | POLLERR)) != 0) {
      DropWatch(serial, (revents & POLLNVAL) != 0 ? "is not open" : "is in error");
      continue;
    }
    // Looked up again: an earlier handler may have unregistered this one.
    auto it =
        std::find_if(watches_.begin(), watches_.end(), [&](const Watch& w) { return w.serial == serial; });
    if (it == watches_.end()) continue;
    Linux::IEventHandler* handler = it->handler;
    const int fd = it->fd;
    // Held across the call: the handler may unregister itself inside it.
    handler->addRef();
    handler->onFDIsSet(fd);
    handler->release();
    ++calls;
  }
  return calls;
}

void UIRunLoop::DropWatch(uint64_t serial, const char* why) {
  auto it =
      std::find_if(watches_.begin(), watches_.end(), [&](const Watch& w) { return w.serial == serial; });
  if (it == watches_.end()) return;
  Linux::IEventHandler* handler = it->handler;
  const int fd = it->fd;
  // Left in the list, a descriptor in this state would make every later poll return at once and
  // the loop spin.
  watches_.erase(it);
  Complain("run loop: descriptor " + std::to_string(fd) + " " + why + "; its handler is dropped");
  handler->release();
}

int32_t UIRunLoop::FireDueTimers() {
  if (timers_.empty()) return 0;
  const uint64_t now = clock_->NowMs();
  // (due, serial) of the timers due, earliest first, registration order on
  // ties; looked up again before each call, as a handler may unregister
  // another.
  std::vector<std::pair<uint64_t, uint64_t>> due;
  for (const Timer& t : timers_) {
    if (t.due <= now) due.emplace_back(t.due, t.serial);
  }
  if (due.empty()) return 0;
  std::sort(due.begin(), due.end());

  int32_t calls = 0;
  for (const auto& entry : due) {
    const uint64_t serial = entry.second;
    auto it =
        std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.serial == serial; });
    if (it == timers_.end()) continue;
    // The next period counts from the one just due; periods already past
    // are skipped, not made up.
    it->due += it->interval;
    // With a 100 ms interval due at 1000: at 1030 the next is 1100, but at 1250 that is past, so
    // it becomes 1350. Settled before onTimer, which may invalidate the iterator or run a nested
    // turn that would fire this timer again.
    if (it->due <= now) it->due = now + it->interval;
    Linux::ITimerHandler* handler = it->handler;
    handler->addRef();
    handler->onTimer();
    handler->release();
    ++calls;
  }
  return calls;
}

void UIRunLoop::Complain(const std::string& line) const {
  if (log_) {
    log_(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}
