/*
 * Records what a GUI asks of its container and runs a small poll loop for it. Registration fills
 * two lists, fds_ and timers_, and RunOnce serves both: it sleeps until something is due, calls
 * the descriptor handlers, then the timers. Handlers may change either list while they run, which
 * shapes both loops there. Nothing here locks, so all calls belong on one thread.
 */
#include "platform/aax/mock_host/host_view_container.h"

#include <poll.h>

#include <algorithm>

namespace aaxhost {

AAX_Result HostViewContainer::GetModifiers(uint32_t* modifiers) {
  if (modifiers == nullptr) return AAX_ERROR_NULL_OBJECT;
  *modifiers = modifiers_;
  return AAX_SUCCESS;
}

AAX_Result HostViewContainer::SetViewSize(const AAX_Point& size) {
  size_ = size;
  ++sizeCalls_;
  return AAX_SUCCESS;
}

AAX_Result HostViewContainer::HandleParameterMouseDown(AAX_CParamID id, uint32_t modifiers) {
  mouse_.push_back({true, id != nullptr ? id : "", modifiers});
  return AAX_ERROR_NULL_OBJECT;
}

// Drags are answered but not added to mouse_, which holds the down and up calls.
AAX_Result HostViewContainer::HandleParameterMouseDrag(AAX_CParamID, uint32_t) {
  return AAX_ERROR_NULL_OBJECT;
}

AAX_Result HostViewContainer::HandleParameterMouseUp(AAX_CParamID id, uint32_t modifiers) {
  mouse_.push_back({false, id != nullptr ? id : "", modifiers});
  return AAX_ERROR_NULL_OBJECT;
}

AAX_IViewRunLoop* HostViewContainer::GetRunLoop() {
  return type_ == AAX_eViewContainer_Type_X11Window ? this : nullptr;
}

AAX_Result HostViewContainer::RegisterEventHandler(AAX_IViewEventHandler* handler, int fd) {
  if (handler == nullptr || fd < 0) return AAX_ERROR_NULL_OBJECT;
  // One handler per descriptor, because RunOnce finds the handler by fd and stops at the first
  // match.
  for (const Watch& watch : fds_)
    if (watch.fd == fd) return AAX_ERROR_INVALID_PARAMETER_ID;
  fds_.push_back({handler, fd});
  return AAX_SUCCESS;
}

AAX_Result HostViewContainer::RegisterTimer(AAX_IViewTimerHandler* handler, uint32_t milliseconds) {
  if (handler == nullptr) return AAX_ERROR_NULL_OBJECT;
  // A period of 0 becomes 1 ms; otherwise the timer would be due at every pass and RunOnce would
  // never wait.
  const std::chrono::milliseconds period(std::max<uint32_t>(milliseconds, 1));
  timers_.push_back({handler, period, Clock::now() + period});
  return AAX_SUCCESS;
}

void HostViewContainer::UnregisterEventHandler(AAX_IViewEventHandler* handler) {
  fds_.erase(std::remove_if(fds_.begin(), fds_.end(), [&](const Watch& w) { return w.handler == handler; }),
             fds_.end());
}

// Drops every timer of the handler, whatever its period.
void HostViewContainer::UnregisterTimer(AAX_IViewTimerHandler* handler) {
  timers_.erase(
      std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.handler == handler; }),
      timers_.end());
}

void HostViewContainer::RunOnce(int timeoutMs) {
  const Clock::time_point now = Clock::now();
  int wait = timeoutMs;
  for (const Timer& timer : timers_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(timer.due - now).count();
    // An overdue timer makes the wait 0. With a timeout of 50 and timers due in 20 and 80 ms, poll
    // waits at most 20.
    wait = std::min<int>(wait, left > 0 ? static_cast<int>(left) : 0);
  }
  std::vector<pollfd> polled;
  for (const Watch& watch : fds_) polled.push_back({watch.fd, POLLIN, 0});
  poll(polled.data(), polled.size(), wait);

  // A handler may unregister itself, or others, while it runs: each is
  // looked up again before it is called.
  for (const pollfd& p : polled) {
    // poll reports POLLHUP and POLLERR without being asked, and the handler must hear of them too.
    // If poll itself fails, revents stays 0 and no handler runs.
    if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    for (const Watch& watch : fds_) {
      if (watch.fd != p.fd) continue;
      watch.handler->OnDescriptorReady(p.fd);
      // The handler may have changed fds_, so the loop must not take another step on it.
      break;
    }
  }
  const Clock::time_point after = Clock::now();
  std::vector<AAX_IViewTimerHandler*> due;
  for (Timer& timer : timers_) {
    if (timer.due > after) continue;
    // Counted from now and not from the missed time, so lateness is not made up: a 10 ms timer
    // served 35 ms late fires once, then again 10 ms later.
    timer.due = after + timer.period;
    due.push_back(timer.handler);
  }
  // Runs over a copy of the handlers, since a callback may add or remove timers and so invalidate
  // iterators into timers_.
  for (AAX_IViewTimerHandler* handler : due) {
    const bool still =
        std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.handler == handler; });
    if (still) handler->OnViewTimer();
  }
}

}  // namespace aaxhost
