// What the dialog manager tells a dialog procedure, in the Win32 numbering
// the dialog layers route: the message, and for commands, notifications
// and scrolls the control's id, its notification code and the control.
#pragma once

#include <cstdint>

class QvDlgWindow;
struct QvDlgControl;

// A dialog's procedure: true (non-zero) when it handled the message. For
// kQvWmInitDialog true lets the manager give the focus to the first tab
// stop; for kQvTcnSelChanging true keeps the current tab.
typedef intptr_t (*QvDlgProc)(QvDlgWindow* dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Messages.
constexpr uint32_t kQvWmDestroy = 0x0002;
constexpr uint32_t kQvWmClose = 0x0010;
constexpr uint32_t kQvWmNotify = 0x004E;
constexpr uint32_t kQvWmInitDialog = 0x0110;  // lparam: the creator's parameter
constexpr uint32_t kQvWmCommand = 0x0111;     // wparam: id | code << 16; lparam: the QvDlgControl*, or 0
constexpr uint32_t kQvWmTimer = 0x0113;       // wparam: the timer's id
constexpr uint32_t kQvWmHScroll = 0x0114;     // wparam: code | position << 16; lparam: the QvDlgControl*
constexpr uint32_t kQvWmVScroll = 0x0115;
constexpr uint32_t kQvWmUser = 0x0400;
// Asked before each key: a procedure answering kQvDlgcWantAllKeys gets the
// keys as the three messages below instead of the dialog's own keyboard
// (Tab, Return, Escape, the focused control).
constexpr uint32_t kQvWmGetDlgCode = 0x0087;
constexpr intptr_t kQvDlgcWantAllKeys = 0x0004;
constexpr uint32_t kQvWmKeyDown = 0x0100;  // wparam: the ZqKeyCode; lparam: the modifiers
constexpr uint32_t kQvWmKeyUp = 0x0101;
constexpr uint32_t kQvWmChar = 0x0102;  // wparam: the const char* UTF-8; lparam: its byte count

// Command ids of their own meaning.
constexpr int32_t kQvIdOk = 1;
constexpr int32_t kQvIdCancel = 2;

// Command notification codes.
constexpr uint16_t kQvBnClicked = 0;
constexpr uint16_t kQvBnSetFocus = 6;
constexpr uint16_t kQvBnKillFocus = 7;
constexpr uint16_t kQvCbnSelChange = 1;
constexpr uint16_t kQvCbnSetFocus = 3;
constexpr uint16_t kQvCbnKillFocus = 4;
constexpr uint16_t kQvCbnEditChange = 5;
constexpr uint16_t kQvLbnSelChange = 1;
constexpr uint16_t kQvLbnDblClk = 2;
constexpr uint16_t kQvLbnSetFocus = 4;
constexpr uint16_t kQvLbnKillFocus = 5;
constexpr uint16_t kQvEnSetFocus = 0x0100;
constexpr uint16_t kQvEnKillFocus = 0x0200;
constexpr uint16_t kQvEnChange = 0x0300;

// Notify codes (kQvWmNotify; lparam: a QvDlgNotify or QvDlgListViewNotify).
constexpr int32_t kQvNmDblClk = -3;
constexpr int32_t kQvNmSetFocus = -7;
constexpr int32_t kQvNmKillFocus = -8;
constexpr int32_t kQvLvnItemChanged = -101;
constexpr int32_t kQvTcnSelChange = -551;
constexpr int32_t kQvTcnSelChanging = -552;

// Scroll codes of trackbars and up-downs.
constexpr uint16_t kQvTbLineUp = 0;
constexpr uint16_t kQvTbLineDown = 1;
constexpr uint16_t kQvTbPageUp = 2;
constexpr uint16_t kQvTbPageDown = 3;
constexpr uint16_t kQvTbThumbPosition = 4;
constexpr uint16_t kQvTbThumbTrack = 5;
constexpr uint16_t kQvTbTop = 6;
constexpr uint16_t kQvTbBottom = 7;
constexpr uint16_t kQvTbEndTrack = 8;

// List-view item states and the changed mask.
constexpr uint32_t kQvLvisFocused = 0x1;
constexpr uint32_t kQvLvisSelected = 0x2;
constexpr uint32_t kQvLvifState = 0x8;

struct QvDlgNotify {
  QvDlgControl* from;
  int32_t id;
  int32_t code;
};

struct QvDlgListViewNotify {
  QvDlgNotify header;
  int32_t item;  // the row; -1 for none
  int32_t subItem;
  uint32_t newState;
  uint32_t oldState;
  uint32_t changed;  // kQvLvifState for a state change
};

constexpr uintptr_t QvDlgCommandParam(int32_t id, uint16_t code) {
  return (static_cast<uintptr_t>(static_cast<uint16_t>(id))) | (static_cast<uintptr_t>(code) << 16);
}
constexpr int32_t QvDlgCommandId(uintptr_t wparam) { return static_cast<int16_t>(wparam & 0xFFFF); }
constexpr uint16_t QvDlgCommandCode(uintptr_t wparam) { return static_cast<uint16_t>(wparam >> 16); }
