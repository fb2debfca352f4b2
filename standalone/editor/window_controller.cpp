/*
 * Ties a plug-in view to the window it lives in and passes sizes both ways between them. OnShow
 * stores the window and sets attached_, and both OnClose and the destructor detach only while it
 * is set. A window's new size goes through OnResize to the view; a view's request goes through
 * resizeView to the window, which may call OnResize before its Resize returns. resizing_ marks
 * that span, so a request from within it is refused.
 */
#include "standalone/editor/window_controller.h"

using namespace Steinberg;

WindowController::WindowController(IPlugView* view, UIRunLoop* loop)
    : view_(view), runLoop_(new FrameRunLoop(loop)) {
  if (view_ != nullptr) view_->addRef();
}

WindowController::~WindowController() {
  // The view takes its windows down before the window they live in goes.
  if (attached_ && view_ != nullptr) {
    view_->setFrame(nullptr);
    view_->removed();
  }
  if (view_ != nullptr) view_->release();
  // Nulled before window_->Close() below, so that an OnClose or OnResize arriving from there finds
  // no view and returns.
  view_ = nullptr;
  // The view may hold on to the run loop it was given; its registrations
  // end here all the same.
  runLoop_->ReleaseAll();
  runLoop_->release();
  if (window_) window_->Close();
  window_.reset();
}

void WindowController::OnShow(const std::shared_ptr<IPlatformWindow>& window) {
  if (view_ == nullptr || !window) return;
  window_ = window;
  const PlatformWindowDescriptor native = window->GetNativePlatformWindow();
  // Asked as hosts ask; a view that says no is attached all the same and
  // may still refuse in attached.
  view_->isPlatformTypeSupported(native.platformType);
  view_->setFrame(this);
  view_->attached(native.handle, native.platformType);
  attached_ = true;
}

void WindowController::OnClose(IPlatformWindow&) {
  if (view_ == nullptr || !attached_) return;
  // Cleared before the removal is asked for, so a view that refuses is not detached again by a
  // second OnClose or by the destructor, which then only releases it.
  attached_ = false;
  view_->setFrame(nullptr);
  if (view_->removed() != kResultOk) return;
  view_->release();
  view_ = nullptr;
  runLoop_->ReleaseAll();
  window_.reset();
}

void WindowController::OnResize(IPlatformWindow&, int32_t width, int32_t height) {
  if (view_ == nullptr) return;
  ViewRect current{};
  // A view already at this size is not told again, so the echo of a resize it has followed ends
  // here.
  if (view_->getSize(&current) == kResultOk && current.getWidth() == width && current.getHeight() == height)
    return;
  ViewRect size{0, 0, width, height};
  view_->onSize(&size);
}

void WindowController::OnContentScaleFactorChanged(IPlatformWindow&, float factor) {
  if (view_ == nullptr) return;
  IPlugViewContentScaleSupport* scale = nullptr;
  if (view_->queryInterface(IPlugViewContentScaleSupport::iid.data(), reinterpret_cast<void**>(&scale)) !=
          kResultOk ||
      scale == nullptr) {
    return;
  }
  scale->setContentScaleFactor(factor);
  scale->release();
}

void WindowController::ConstrainSize(IPlatformWindow&, int32_t& width, int32_t& height) {
  if (view_ == nullptr) return;
  ViewRect rect{0, 0, width, height};
  if (view_->checkSizeConstraint(&rect) != kResultTrue) return;
  width = rect.getWidth();
  height = rect.getHeight();
}

tresult WindowController::queryInterface(const TUID queried, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (IPlugFrame::iid.matches(queried) || FUnknown::iid.matches(queried)) {
    *obj = static_cast<IPlugFrame*>(this);
    return kResultOk;
  }
  if (Linux::IRunLoop::iid.matches(queried)) return runLoop_->queryInterface(queried, obj);
  if (window_) return window_->QueryInterface(queried, obj);
  return kNoInterface;
}

tresult WindowController::resizeView(IPlugView* view, ViewRect* newSize) {
  if (view == nullptr || newSize == nullptr || view != view_) return kInvalidArgument;
  const int32 width = newSize->getWidth();
  const int32 height = newSize->getHeight();
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return kInvalidArgument;
  if (!window_) return kInternalError;
  if (resizing_) return kResultFalse;
  ViewRect current{};
  if (view_->getSize(&current) != kResultOk) return kInternalError;
  resizing_ = true;
  window_->Resize(width, height);
  resizing_ = false;
  // Asked afresh, since Resize may have reached the view through OnResize. In a change from
  // 1000x600 to 800x500, a view still answering 1000x600 gets onSize here, one already at 800x500
  // does not.
  if (view_->getSize(&current) != kResultOk) return kInternalError;
  if (current.getWidth() != width || current.getHeight() != height) {
    ViewRect asked{0, 0, width, height};
    view_->onSize(&asked);
  }
  return kResultOk;
}
