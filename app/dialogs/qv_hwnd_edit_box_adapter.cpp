#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/dialog_window.h"
#include "app/dialogs/qv_dlg_impl_zq.h"
#include "app/dialogs/qv_hwnd_adapters.h"

namespace {

// The text as the dialog's integer reading takes it: an optional minus
// sign and digits, nothing else.
bool ParseNumber(const std::string& text, int32_t* value) {
  size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
  if (at >= text.size()) return false;
  for (size_t i = at; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  errno = 0;
  const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
  if (errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  *value = static_cast<int32_t>(parsed);
  return true;
}

}  // namespace

QvHWNDEditBoxAdapter::QvHWNDEditBoxAdapter(QvDlgControl* control, QvDlgImplZq* owner)
    : QvHWNDCtrlAdapter(control, owner) {
  for (const auto& c : control->dialog->Controls()) {
    if (c->kind == kQvDlgUpDown && c->buddy == control) buddy_ = c.get();
  }
}

int32_t QvHWNDEditBoxAdapter::SetValue(int32_t value) {
  QvDlgControl* control = Live();
  if (!control) return kQvDlgErrSet;
  int32_t current = 0;
  if (ParseNumber(control->text, &current) && current == value) return 0;
  return SetText(std::to_string(value).c_str()) == 0 ? 0 : kQvDlgErrSet;
}

int32_t QvHWNDEditBoxAdapter::GetValue() {
  QvDlgControl* control = Live();
  int32_t value = 0;
  if (!control || !ParseNumber(control->text, &value)) {
    SetLastError(kQvDlgErrGet);
    return -1;
  }
  SetLastError(0);
  return value;
}

void QvHWNDEditBoxAdapter::Enable(bool enabled) {
  QvHWNDCtrlAdapter::Enable(enabled);
  if (buddy_ && Live()) buddy_->dialog->Enable(buddy_, enabled);
}

void QvHWNDEditBoxAdapter::Show(bool visible) {
  QvHWNDCtrlAdapter::Show(visible);
  if (buddy_ && Live()) buddy_->dialog->Show(buddy_, visible);
}

int32_t QvHWNDEditBoxAdapter::Command(int32_t op, intptr_t a, intptr_t, intptr_t, void*, void*) {
  QvDlgControl* control = Live();
  if (op < 1 || op > 3) return QvHWNDCtrlAdapter::Command(op, 0, 0, 0, nullptr, nullptr);
  if (!control) {
    SetLastError(kQvDlgErrControl);
    return -1;
  }
  switch (op) {
    case 1:
      control->style = a ? control->style | kQvEsReadOnly : control->style & ~kQvEsReadOnly;
      break;
    case 2:
      control->textLimit = a > 0 ? static_cast<size_t>(a) : 0;
      break;
    default:
      control->style = a ? control->style | kQvEsNumber : control->style & ~kQvEsNumber;
      break;
  }
  control->dialog->Redraw(control);
  SetLastError(0);
  return 0;
}

void QvHWNDEditBoxAdapter::FocusLost() {
  QvDlgControl* control = Live();
  int32_t value = 0;
  if (!control || !buddy_ || !ParseNumber(control->text, &value)) return;
  const int32_t low = std::min(buddy_->minimum, buddy_->maximum);
  const int32_t high = std::max(buddy_->minimum, buddy_->maximum);
  if (value < low) SetValue(low);
  if (value > high) SetValue(high);
}
