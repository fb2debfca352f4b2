#include <algorithm>
#include <cstdlib>

#include "app/dialogs/dialog_messages.h"
#include "app/dialogs/dialog_window.h"
#include "app/dialogs/qv_hwnd_adapters.h"
#include "gui/toolkit/core/zq_event_types.h"

namespace {

int32_t Clamp(const QvDlgControl* control, int32_t value) {
  return std::clamp(value, std::min(control->minimum, control->maximum),
                    std::max(control->minimum, control->maximum));
}

int32_t SetPosition(QvHWNDCtrlAdapter* adapter, QvDlgControl* control, int32_t value, bool* changed) {
  *changed = false;
  if (!control) return kQvDlgErrSet;
  const int32_t position = Clamp(control, value);
  if (position == control->position) return 0;
  control->position = position;
  control->dialog->Redraw(control);
  *changed = true;
  (void)adapter;
  return 0;
}

int32_t Range(QvDlgControl* control, intptr_t low, intptr_t high) {
  control->minimum = static_cast<int32_t>(low);
  control->maximum = static_cast<int32_t>(high);
  control->position = Clamp(control, control->position);
  control->dialog->Redraw(control);
  return 0;
}

}  // namespace

int32_t QvHWNDSliderAdapter::SetValue(int32_t value) {
  bool changed = false;
  const int32_t code = SetPosition(this, Live(), value, &changed);
  if (changed) ReportChange();
  return code;
}

int32_t QvHWNDSliderAdapter::GetValue() {
  QvDlgControl* control = Live();
  SetLastError(control ? 0 : kQvDlgErrGet);
  return control ? control->position : 0;
}

int32_t QvHWNDSliderAdapter::Command(int32_t op, intptr_t a, intptr_t b, intptr_t, void*, void*) {
  QvDlgControl* control = Live();
  if (op != 1 && op != 2) return QvHWNDCtrlAdapter::Command(op, 0, 0, 0, nullptr, nullptr);
  if (!control) {
    SetLastError(kQvDlgErrControl);
    return -1;
  }
  SetLastError(0);
  if (op == 2) return Range(control, a, b);
  detentValue_ = static_cast<int32_t>(a);
  threshold_ = static_cast<int32_t>(std::max<intptr_t>(b, 0));
  anchorX_ = -1;
  return 0;
}

bool QvHWNDSliderAdapter::FilterMouse(int32_t event, ZqPoint point, uint8_t modifiers) {
  QvDlgControl* control = Live();
  if (!control) return false;
  if (event == kQvDlgFilterPress) {
    lastX_ = point.x;
    anchorX_ = -1;
    if (!(modifiers & kZqModCtrl)) return false;
    // Ctrl-click snaps to the detent and says so as a thumb position.
    if (threshold_ > 0) {
      bool changed = false;
      SetPosition(this, control, detentValue_, &changed);
      const uintptr_t wparam =
          kQvTbThumbPosition | (static_cast<uintptr_t>(static_cast<uint16_t>(control->position)) << 16);
      control->dialog->Send(kQvWmVScroll, wparam, reinterpret_cast<intptr_t>(control));
    }
    return true;
  }
  if (event != kQvDlgFilterDrag) return false;
  bool consume = false;
  if (threshold_ > 0 && control->position == detentValue_) {
    // The thumb sticks where it reached the detent until the pointer has
    // moved the threshold away from there.
    if (anchorX_ < 0) anchorX_ = lastX_ >= 0 ? lastX_ : point.x;
    consume = std::abs(point.x - anchorX_) < threshold_;
  } else {
    anchorX_ = -1;
  }
  if (!consume) lastX_ = point.x;
  return consume;
}

int32_t QvHWNDProgressAdapter::SetValue(int32_t value) {
  bool changed = false;
  const int32_t code = SetPosition(this, Live(), value, &changed);
  if (changed) ReportChange();
  return code;
}

int32_t QvHWNDProgressAdapter::GetValue() {
  QvDlgControl* control = Live();
  SetLastError(control ? 0 : kQvDlgErrGet);
  return control ? control->position : 0;
}

int32_t QvHWNDProgressAdapter::Command(int32_t op, intptr_t a, intptr_t b, intptr_t, void*, void*) {
  QvDlgControl* control = Live();
  if (op != 1) return QvHWNDCtrlAdapter::Command(op, 0, 0, 0, nullptr, nullptr);
  if (!control) {
    SetLastError(kQvDlgErrControl);
    return -1;
  }
  SetLastError(0);
  return Range(control, a, b);
}
