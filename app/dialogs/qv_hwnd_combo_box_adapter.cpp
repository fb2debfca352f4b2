#include <algorithm>
#include <cstring>
#include <string>

#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/dialog_window.h"
#include "app/dialogs/qv_hwnd_adapters.h"

namespace {

constexpr size_t kItemTextMax = 255;

// Copies text into buffer of size bytes, cut to fit and terminated.
bool CopyOut(const std::string& text, void* buffer, intptr_t size) {
  if (!buffer || size <= 0) return false;
  const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, text.data(), n);
  static_cast<char*>(buffer)[n] = '\0';
  return true;
}

int32_t FindText(const QvDlgControl* control, const char* text) {
  for (size_t i = 0; text && i < control->items.size(); ++i) {
    if (control->items[i].text == text) return static_cast<int32_t>(i);
  }
  return -1;
}

bool Valid(const QvDlgControl* control, intptr_t index) {
  return index >= 0 && index < static_cast<intptr_t>(control->items.size());
}

}  // namespace

QvHWNDComboBoxAdapter::QvHWNDComboBoxAdapter(QvDlgControl* control, QvDlgImplZq* owner)
    : QvHWNDCtrlAdapter(control, owner),
      listMode_((control->style & kQvCbsDropDownList) == kQvCbsDropDownList) {
  // A drop-down list keeps the order the program inserts.
  if (listMode_) control->style &= ~kQvCbsSort;
}

int32_t QvHWNDComboBoxAdapter::Answer(bool ok) {
  SetLastError(ok ? 0 : kQvDlgErrControl);
  return ok ? 0 : -1;
}

int32_t QvHWNDComboBoxAdapter::SetValue(int32_t value) {
  QvDlgControl* control = Live();
  if (!control || !Valid(control, value)) return kQvDlgErrSet;
  if (!listMode_) {
    std::string text = control->items[static_cast<size_t>(value)].text;
    if (text.size() > kItemTextMax) text.resize(kItemTextMax);
    return SetText(text.c_str());
  }
  if (control->selection == value) return 0;
  control->selection = value;
  control->text = control->items[static_cast<size_t>(value)].text;
  control->dialog->Redraw(control);
  ReportChange();
  return 0;
}

int32_t QvHWNDComboBoxAdapter::GetValue() {
  QvDlgControl* control = Live();
  if (!control) {
    SetLastError(kQvDlgErrGet);
    return -1;
  }
  const int32_t value = listMode_ ? control->selection : FindText(control, control->text.c_str());
  SetLastError(value < 0 ? kQvDlgErrGet : 0);
  return value;
}

int32_t QvHWNDComboBoxAdapter::Command(int32_t op, intptr_t a, intptr_t b, intptr_t, void* p, void* q) {
  QvDlgControl* control = Live();
  if (!control) {
    SetLastError(kQvDlgErrControl);
    return -1;
  }
  const int32_t answer = listMode_ ? ListCommand(control, op, a, b, p, q) : EditCommand(control, op, a, b, p);
  control->dialog->Redraw(control);
  return answer;
}

int32_t QvHWNDComboBoxAdapter::ListCommand(QvDlgControl* control, int32_t op, intptr_t a, intptr_t b, void* p,
                                           void* q) {
  auto& items = control->items;
  switch (op) {
    case 1: {
      QvDlgItem item{p ? static_cast<const char*>(p) : "", static_cast<uintptr_t>(b)};
      const size_t at =
          a < 0 || a > static_cast<intptr_t>(items.size()) ? items.size() : static_cast<size_t>(a);
      items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), item);
      if (control->selection >= static_cast<int32_t>(at)) ++control->selection;
      SetLastError(0);
      return static_cast<int32_t>(at);
    }
    case 2:
      if (a < 0) {
        items.clear();
        control->selection = -1;
        control->text.clear();
        return Answer(true);
      }
      if (!Valid(control, a)) return Answer(false);
      items.erase(items.begin() + a);
      if (control->selection == a)
        control->selection = -1;
      else if (control->selection > a)
        --control->selection;
      return Answer(true);
    case 3:
      if (!Valid(control, a) || !CopyOut(items[static_cast<size_t>(a)].text, p, b)) return Answer(false);
      if (q) *static_cast<uintptr_t*>(q) = items[static_cast<size_t>(a)].data;
      return Answer(true);
    case 4:
      if (!Valid(control, a) || !p) return Answer(false);
      items[static_cast<size_t>(a)].text = static_cast<const char*>(p);
      if (control->selection == a) control->text = items[static_cast<size_t>(a)].text;
      return Answer(true);
    case 5:
      if (!Valid(control, a)) return Answer(false);
      items[static_cast<size_t>(a)].data = static_cast<uintptr_t>(b);
      return Answer(true);
    case 6:
      SetLastError(0);
      return static_cast<int32_t>(items.size());
    case 7: {
      int32_t found = -1;
      if (a) {
        for (size_t i = 0; i < items.size() && found < 0; ++i) {
          if (items[i].data == static_cast<uintptr_t>(b)) found = static_cast<int32_t>(i);
        }
      } else {
        found = FindText(control, static_cast<const char*>(p));
      }
      SetLastError(0);
      return found;
    }
    default:
      return QvHWNDCtrlAdapter::Command(op, 0, 0, 0, nullptr, nullptr);
  }
}

int32_t QvHWNDComboBoxAdapter::EditCommand(QvDlgControl* control, int32_t op, intptr_t a, intptr_t b,
                                           void* p) {
  switch (op) {
    case 1:
      return ListCommand(control, 1, a, 0, p, nullptr);
    case 2:
      return ListCommand(control, 2, a, 0, nullptr, nullptr);
    case 3:
      return ListCommand(control, 6, 0, 0, nullptr, nullptr);
    case 4:
      return ListCommand(control, 7, 0, 0, p, nullptr);
    case 5:
      return ListCommand(control, 3, a, b, p, nullptr);
    default:
      return QvHWNDCtrlAdapter::Command(op, 0, 0, 0, nullptr, nullptr);
  }
}
