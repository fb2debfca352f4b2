// The VST3 view of the plug-in editor: it opens the controller's editor in
// a child of the host's X11 window and lets the host's run loop drive the
// window port: each of the port's descriptors and a 10 ms timer step it.
// The editor sizes the view (from its root widget); the host cannot.
//
// Threads: the host's UI thread, the run loop's callbacks included.
#pragma once

#include <vector>

#include "platform/vst3/run_loop.h"
#include "platform/vst3/sdk/editor_view.h"

class ZqWindowPortBase;

namespace Steinberg::Vst {

class QvVarnholtVSTEditController;

class QvVarnholtVSTEditorView : public EditorView {
 public:
  static constexpr Linux::TimerInterval kTimerMs = 10;

  explicit QvVarnholtVSTEditorView(QvVarnholtVSTEditController* controller);

  // kResultTrue for "X11EmbedWindowID" only: the window kinds of other
  // systems cannot exist here.
  tresult isPlatformTypeSupported(FIDString type) override;
  // "X11EmbedWindowID" only (else kInvalidArgument), and only with a host
  // run loop from the frame (else kResultFalse, nothing opened). Then
  // kResultOk, also when the editor's window did not open (the view stays
  // empty).
  tresult attached(void* parent, FIDString type) override;
  // The run loop lets go of the port before the window closes.
  tresult removed() override;
  // The host's new size; the port's client area follows unless the view
  // asked for it itself.
  tresult onSize(ViewRect* newSize) override;
  tresult canResize() override { return selfResize_ ? kResultTrue : kResultFalse; }
  tresult checkSizeConstraint(ViewRect*) override { return kResultOk; }

  // The editor's own resize: the view's rectangle, announced to the frame
  // (when there is one) under the self-resize flag.
  void ResizeFromEditor(const ViewRect& rect);
  bool IsSelfResizing() const { return selfResize_; }

 protected:
  ~QvVarnholtVSTEditorView() override;

 private:
  class FdHandler;
  class TimerHandler;

  ZqWindowPortBase* Port() const;
  void Register(Linux::IRunLoop* loop, ZqWindowPortBase* port);
  void Unregister();
  void Step();

  QvVarnholtVSTEditController* editController_;
  bool selfResize_ = false;
  Linux::IRunLoop* runLoop_ = nullptr;  // referenced while registered
  std::vector<FdHandler*> fdHandlers_;
  TimerHandler* timer_ = nullptr;
};

}  // namespace Steinberg::Vst
