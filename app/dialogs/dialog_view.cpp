/*
 * Passes the window's painting and input on to the dialog. Each handler first takes a counted hold
 * on the dialog and then forwards, so a dialog whose procedure destroys it in the middle of an
 * event stays in memory until the handler is done. Once the window has closed or the dialog has
 * disconnected, the handlers do nothing.
 */
#include "app/dialogs/dialog_view.h"

#include "app/dialogs/dialog_window.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_flags.h"

namespace {

// Holds the dialog for the length of one call.
class Call {
 public:
  explicit Call(QvDlgWindow* dialog) : dialog_(dialog) {
    if (dialog_) QvDlgEnterCall(dialog_);
  }
  ~Call() {
    if (dialog_) QvDlgLeaveCall(dialog_);
  }
  // A copy would leave the call twice for one entry and let the dialog be freed too early.
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

 private:
  // Its own copy of the pointer: OnWindowEvent clears the view's while the hold still has to be
  // given back.
  QvDlgWindow* dialog_;
};

}  // namespace

QvDlgView::QvDlgView(QvDlgWindow* dialog, const ZqRect& rect)
    : ZqWidget(0, rect, ZqColor(), nullptr), dialog_(dialog) {
  SetFlags(kZqFlagFocusable | kZqFlagTakesWheel, true, false);
}

void QvDlgView::Draw(ZqDrawContext& context, const ZqRect& clip) {
  Call call(dialog_);
  if (dialog_) dialog_->Paint(context, clip);
}

void QvDlgView::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  Call call(dialog_);
  if (dialog_) dialog_->MouseDown(point, button, modifiers);
}

void QvDlgView::OnMouseUp(bool, ZqPoint point, int32_t button, uint8_t) {
  Call call(dialog_);
  if (dialog_) dialog_->MouseUp(point, button);
}

void QvDlgView::OnDoubleClick(ZqPoint point, int32_t button, uint8_t modifiers) {
  Call call(dialog_);
  if (dialog_) dialog_->DoubleClick(point, button, modifiers);
}

void QvDlgView::OnMouseWheel(ZqPoint point, int32_t delta, uint8_t) {
  Call call(dialog_);
  if (dialog_) dialog_->Wheel(point, delta);
}

void QvDlgView::OnMouseDrag(bool, ZqPoint, ZqPoint point, uint8_t) {
  Call call(dialog_);
  if (dialog_) dialog_->MouseDrag(point);
}

void QvDlgView::OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool) {
  Call call(dialog_);
  if (dialog_) dialog_->KeyDown(key, modifiers);
}

void QvDlgView::OnKeyUp(ZqKeyCode key, uint8_t modifiers) {
  Call call(dialog_);
  if (dialog_) dialog_->KeyUp(key, modifiers);
}

void QvDlgView::OnChar(const char* utf8, int32_t count) {
  Call call(dialog_);
  if (dialog_) dialog_->Char(utf8, count);
}

void QvDlgView::OnWindowEvent(uint32_t code) {
  // Other window events do not concern the dialog.
  if (code != kZqWindowEventWindowClosed) return;
  Call call(dialog_);
  if (dialog_) dialog_->WindowGone();
  dialog_ = nullptr;
}
