#include "app/dialogs/qv_dlg_list_init.h"

#include <string>

#include "app/dialogs/dialog_window.h"

namespace {

uint16_t Read16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// What the add-string message answers: -1 when the control cannot take it.
int32_t Send(QvDlgWindow* window, int32_t id, uint16_t message, std::string text) {
  while (!text.empty() && text.back() == '\0') text.pop_back();
  QvDlgControl* control = window->GetControl(id);
  const bool listBox = control && control->kind == kQvDlgListBox;
  const bool combo = control && control->kind == kQvDlgComboBox;
  if (message == 0x0401 ? !listBox : (message == 0x0403 || message == 0x1234) ? !combo : false) return -1;
  if (message != 0x0401 && message != 0x0403 && message != 0x1234) return 0;
  QvDlgItem item;
  item.text = text;
  control->items.push_back(item);
  window->Redraw(control);
  return static_cast<int32_t>(control->items.size()) - 1;
}

}  // namespace

bool QvDlgApplyListInit(QvDlgWindow* window, const uint8_t* bytes, uint32_t size) {
  uint32_t at = 0;
  while (at + 2 <= size) {
    const uint16_t id = Read16(bytes + at);
    if (id == 0) return true;
    if (size - at < 8) return false;
    const uint16_t message = Read16(bytes + at + 2);
    const uint32_t length = Read32(bytes + at + 4);
    at += 8;
    if (length > size - at) return false;
    const std::string text(reinterpret_cast<const char*>(bytes + at), length);
    at += length;
    if (Send(window, static_cast<int16_t>(id), message, text) == -1) return false;
  }
  return true;
}
