/*
 * Arms a non-blocking timerfd that the run loop polls through GetFds and drains in Dispatch; while
 * stopped it offers no descriptor.
 */
#include "standalone/runloop/timer_fd_source.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstring>
#include <utility>

TimerFdSource::TimerFdSource(int32_t id, uint32_t periodMs, Callback callback)
    : id_(id), periodMs_(periodMs), callback_(std::move(callback)) {}

TimerFdSource::~TimerFdSource() {
  if (fd_ >= 0) close(fd_);
}

bool TimerFdSource::Start() {
  if (fd_ < 0) fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ < 0 || periodMs_ == 0) return false;
  itimerspec spec{};
  spec.it_interval.tv_sec = periodMs_ / 1000;
  spec.it_interval.tv_nsec = static_cast<long>(periodMs_ % 1000) * 1000000L;
  // A zero it_value would disarm the timer, so the first expiry is set one period ahead.
  spec.it_value = spec.it_interval;
  running_ = timerfd_settime(fd_, 0, &spec, nullptr) == 0;
  return running_;
}

void TimerFdSource::Stop() {
  if (fd_ < 0) return;
  itimerspec off{};
  timerfd_settime(fd_, 0, &off, nullptr);
  running_ = false;
}

std::vector<int> TimerFdSource::GetFds() const {
  if (fd_ < 0 || !running_) return {};
  return {fd_};
}

void TimerFdSource::Dispatch() {
  if (fd_ < 0 || !running_) return;
  uint64_t expirations = 0;
  // RunOnce dispatches its sources whether or not they are ready; with nothing expired this read
  // fails and no callback runs.
  if (read(fd_, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations)) return;
  if (expirations > 0 && callback_) callback_(id_);
}
