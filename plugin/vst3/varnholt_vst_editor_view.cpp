/*
 * Opens the plug-in editor under the host's X11 window and lets the host's run loop step it.
 * attached() gets the loop from the frame, opens the editor and, once a window port exists, has
 * Register() give the loop descriptor handlers and a timer, whose callbacks end in Step(). Sizes
 * travel both ways: ResizeFromEditor() tells the frame, onSize() tells the port, and selfResize_
 * keeps the first from echoing into the second. removed() and the destructor both reach
 * Unregister(), which cuts the handlers off from the view before giving them up.
 */
#include "plugin/vst3/varnholt_vst_editor_view.h"

#include <atomic>
#include <cstring>

#include "app/utilities/module_record.h"
#include "gui/toolkit/port/zq_window_port_base.h"
#include "platform/vst3/interface_query.h"
#include "plugin/vst3/varnholt_vst_edit_controller.h"

namespace Steinberg::Vst {

namespace {

constexpr ViewRect kInitialRect{0, 0, 1200, 600};
// The window mode of a child under a host's X11 window.
constexpr int32_t kEmbedWindowKind = 5;

// A run-loop handler that steps its view until the view lets it go; the
// host may hold it a little longer than that.
template <class Interface>
class StepHandler : public Interface {
 public:
  explicit StepHandler(QvVarnholtVSTEditorView* view) : view_(view) {}
  tresult queryInterface(const TUID queried, void** obj) override {
    return queryInterfaces<Interface>(this, queried, obj);
  }
  uint32 addRef() override { return refs_.fetch_add(1) + 1; }
  // The count starts at one, the view's own reference. fetch_sub returns the old value, so only
  // the call that takes it from 1 to 0 sees zero and deletes.
  uint32 release() override {
    const uint32 left = refs_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
  }
  // A callback that arrives after this finds null and does nothing, so the handler may outlive the
  // view.
  void Forget() { view_ = nullptr; }

 protected:
  virtual ~StepHandler() = default;
  QvVarnholtVSTEditorView* view_;

 private:
  std::atomic<uint32> refs_{1};
};

}  // namespace

class QvVarnholtVSTEditorView::FdHandler : public StepHandler<Linux::IEventHandler> {
 public:
  using StepHandler::StepHandler;
  void onFDIsSet(Linux::FileDescriptor) override {
    if (view_ != nullptr) view_->Step();
  }
};

class QvVarnholtVSTEditorView::TimerHandler : public StepHandler<Linux::ITimerHandler> {
 public:
  using StepHandler::StepHandler;
  void onTimer() override {
    if (view_ != nullptr) view_->Step();
  }
};

QvVarnholtVSTEditorView::QvVarnholtVSTEditorView(QvVarnholtVSTEditController* controller)
    : EditorView(controller, &kInitialRect), editController_(controller) {}

QvVarnholtVSTEditorView::~QvVarnholtVSTEditorView() {
  // A host that lets go of an attached view without removing it: the editor
  // must not keep the view, nor the run loop its handlers.
  if (getSystemWindow() != nullptr) removed();
  // Harmless after removed(): the list is empty and both pointers are null by then.
  Unregister();
}

tresult QvVarnholtVSTEditorView::isPlatformTypeSupported(FIDString type) {
  return type != nullptr && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kInvalidArgument;
}

// Looked up on each call, since the app, its root or the port may be absent; null as well when the
// root's port is of another type.
ZqWindowPortBase* QvVarnholtVSTEditorView::Port() const {
  if (editController_ == nullptr) return nullptr;
  QvEditorApp* app = editController_->GetEditor().GetApp();
  ZqRootWidget* root = app != nullptr ? app->GetRootWidget() : nullptr;
  return root != nullptr ? dynamic_cast<ZqWindowPortBase*>(root->GetWindowPort()) : nullptr;
}

tresult QvVarnholtVSTEditorView::attached(void* parent, FIDString type) {
  if (isPlatformTypeSupported(type) != kResultTrue) return kInvalidArgument;
  Linux::IRunLoop* loop = nullptr;
  // Success hands over a counted reference, which the release() further down balances.
  if (getFrame() == nullptr ||
      getFrame()->queryInterface(Linux::IRunLoop::iid.data(), reinterpret_cast<void**>(&loop)) != kResultOk ||
      loop == nullptr) {
    return kResultFalse;
  }
  QvVarnholtPluginEditor& editor = editController_->GetEditor();
  if (editor.Open(kEmbedWindowKind, QvThisModuleRecord(), parent)) {
    int32_t l = 0, t = 0, r = 0, b = 0;
    if (editor.GetApp()->GetRootBounds(&l, &t, &r, &b)) ResizeFromEditor(ViewRect{l, t, r, b});
    if (ZqWindowPortBase* port = Port()) Register(loop, port);
  }
  // Register() took a reference of its own, so the loop stays referenced while handlers are
  // registered, and nothing is kept when no port came up.
  loop->release();
  return EditorView::attached(parent, type);
}

tresult QvVarnholtVSTEditorView::removed() {
  Unregister();
  return EditorView::removed();
}

tresult QvVarnholtVSTEditorView::onSize(ViewRect* newSize) {
  if (newSize == nullptr) return kInvalidArgument;
  EditorView::onSize(newSize);
  // A frame that answers resizeView() with onSize() lands here with the flag set; the size came
  // from the editor, so the port is left alone.
  if (selfResize_) return kResultOk;
  if (ZqWindowPortBase* port = Port()) {
    const ZqPoint size = port->GetClientSize();
    if (size.x != newSize->getWidth() || size.y != newSize->getHeight()) {
      port->SetClientSize(newSize->getWidth(), newSize->getHeight());
    }
  }
  return kResultOk;
}

void QvVarnholtVSTEditorView::ResizeFromEditor(const ViewRect& rect) {
  setRect(rect);
  if (getFrame() == nullptr) return;
  ViewRect asked = rect;
  // Set around the call only: during it canResize() answers kResultTrue, at other times
  // kResultFalse.
  selfResize_ = true;
  getFrame()->resizeView(this, &asked);
  selfResize_ = false;
}

void QvVarnholtVSTEditorView::Register(Linux::IRunLoop* loop, ZqWindowPortBase* port) {
  // An earlier registration goes first, so a second call neither leaves old handlers in a loop nor
  // loses the old loop's reference.
  Unregister();
  loop->addRef();
  runLoop_ = loop;
  for (int fd : port->GetFds()) {
    auto* handler = new FdHandler(this);
    // A descriptor another instance's port watches already (the shared X
    // connection) is stepped through that one and the timer.
    if (loop->registerEventHandler(handler, fd) == kResultOk) {
      fdHandlers_.push_back(handler);
    } else {
      handler->release();
    }
  }
  timer_ = new TimerHandler(this);
  if (loop->registerTimer(timer_, kTimerMs) != kResultOk) {
    // Without a timer the descriptors alone step the view, and the null pointer makes Unregister()
    // skip it.
    timer_->release();
    timer_ = nullptr;
  }
}

void QvVarnholtVSTEditorView::Unregister() {
  for (FdHandler* handler : fdHandlers_) {
    // Forget() comes before the loop is told, so a callback during or after unregistering can no
    // longer reach the view.
    handler->Forget();
    if (runLoop_ != nullptr) runLoop_->unregisterEventHandler(handler);
    handler->release();
  }
  fdHandlers_.clear();
  if (timer_ != nullptr) {
    timer_->Forget();
    if (runLoop_ != nullptr) runLoop_->unregisterTimer(timer_);
    timer_->release();
    timer_ = nullptr;
  }
  // Released last, as the calls above still need the loop.
  if (runLoop_ != nullptr) runLoop_->release();
  runLoop_ = nullptr;
}

void QvVarnholtVSTEditorView::Step() {
  if (editController_ != nullptr) editController_->GetEditor().StepWindows();
}

}  // namespace Steinberg::Vst
