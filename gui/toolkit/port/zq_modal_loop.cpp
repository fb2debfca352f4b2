#include "gui/toolkit/port/zq_modal_loop.h"

#include <poll.h>

#include <algorithm>
#include <vector>

#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_base.h"
#include "gui/toolkit/port/zq_window_registry.h"

namespace {

// One step of every window; a step may close windows, so each handle is
// looked up again just before its step.
void StepAll(ZqWindowPortBase* modal) {
  modal->DispatchNested();
  for (ZqNativeWindow window : ZqRegisteredWindows()) {
    ZqWindowPortBase* port = ZqFindWindowPort(window);
    if (port && port != modal) port->DispatchNested();
  }
}

struct Wait {
  std::vector<pollfd> fds;
  uint32_t timeoutMs = ZqWindowPortBase::kTickMilliseconds;
  bool timers = false;
};

Wait CollectWait() {
  Wait w;
  for (ZqNativeWindow window : ZqRegisteredWindows()) {
    ZqWindowPortBase* port = ZqFindWindowPort(window);
    if (!port) continue;
    for (int fd : port->GetFds()) w.fds.push_back({fd, POLLIN, 0});
    w.timeoutMs = std::min(w.timeoutMs, port->GetTimeoutMs());
    w.timers = w.timers || port->HasTimers();
  }
  return w;
}

}  // namespace

ZqModalLoopEnd ZqRunModalLoop(ZqWindowPortBase* modal, const std::function<bool()>& done, uint32_t timeoutMs) {
  if (!modal || !modal->IsAttached()) return kZqModalGone;
  const bool headless = ZqIsHeadlessWindowId(modal->GetNativeWindow());
  const uint32_t start = modal->GetMilliseconds();
  for (;;) {
    StepAll(modal);
    if (done()) return kZqModalDone;
    if (!modal->IsAttached()) return kZqModalGone;
    const uint32_t spent = modal->GetMilliseconds() - start;
    if (spent >= timeoutMs) return kZqModalTimeout;
    Wait w = CollectWait();
    const uint32_t wait = std::min(w.timeoutMs, timeoutMs - spent);
    if (headless) {
      // Posted messages show on their descriptors at once; nothing else
      // but a timer can still change anything.
      const bool posted = !w.fds.empty() && poll(w.fds.data(), w.fds.size(), 0) > 0;
      if (!posted && !w.timers) return kZqModalIdle;
      if (!posted) ZqHeadlessAdvanceClock(std::max<uint32_t>(wait, 1));
    } else if (wait > 0) {
      poll(w.fds.data(), w.fds.size(), static_cast<int>(wait));
    }
  }
}
