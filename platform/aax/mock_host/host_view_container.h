// The host's view of one effect GUI, kept on the host's GUI thread: a
// container over a native window (an X11 window in a real session, a
// headless one in unit tests) that records what the GUI asks of it (the
// view sizes, the parameter clicks), offers the modifier word a test sets,
// and, for an X11 window, serves the GUI's descriptors and timers from
// RunOnce.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/aax/aax_view_container.h"

namespace aaxhost {

class HostViewContainer final : public AAX_IViewContainer, public AAX_IViewRunLoop {
 public:
  struct MouseCall {
    bool down;
    std::string id;
    uint32_t modifiers;
  };

  // nativeView: what GetPtr answers. The run loop is offered only in a
  // container of type AAX_eViewContainer_Type_X11Window.
  HostViewContainer(int32_t type, void* nativeView) : type_(type), view_(nativeView) {}

  int32_t GetType() override { return type_; }
  void* GetPtr() override { return view_; }
  AAX_Result GetModifiers(uint32_t* modifiers) override;
  AAX_Result SetViewSize(const AAX_Point& size) override;
  // Recorded; the host takes no click (AAX_ERROR_NULL_OBJECT).
  AAX_Result HandleParameterMouseDown(AAX_CParamID id, uint32_t modifiers) override;
  AAX_Result HandleParameterMouseDrag(AAX_CParamID id, uint32_t modifiers) override;
  AAX_Result HandleParameterMouseUp(AAX_CParamID id, uint32_t modifiers) override;
  AAX_IViewRunLoop* GetRunLoop() override;

  AAX_Result RegisterEventHandler(AAX_IViewEventHandler* handler, int fd) override;
  AAX_Result RegisterTimer(AAX_IViewTimerHandler* handler, uint32_t milliseconds) override;
  void UnregisterEventHandler(AAX_IViewEventHandler* handler) override;
  void UnregisterTimer(AAX_IViewTimerHandler* handler) override;

  // Waits up to timeoutMs for a watched descriptor or the next due timer,
  // then calls the ready handlers and the due timers once each.
  void RunOnce(int timeoutMs);
  size_t Registrations() const { return fds_.size() + timers_.size(); }

  void SetModifiers(uint32_t word) { modifiers_ = word; }
  // The last size asked, and how many times.
  AAX_Point GetViewSize() const { return size_; }
  uint32_t GetSizeCalls() const { return sizeCalls_; }
  const std::vector<MouseCall>& GetMouseCalls() const { return mouse_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Watch {
    AAX_IViewEventHandler* handler;
    int fd;
  };
  struct Timer {
    AAX_IViewTimerHandler* handler;
    std::chrono::milliseconds period;
    Clock::time_point due;
  };

  int32_t type_;
  void* view_;
  uint32_t modifiers_ = 0;
  AAX_Point size_;
  uint32_t sizeCalls_ = 0;
  std::vector<MouseCall> mouse_;
  std::vector<Watch> fds_;
  std::vector<Timer> timers_;
};

}  // namespace aaxhost
