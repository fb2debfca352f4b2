// The dialog manager's one plain look: a grey face, 1-pixel borders, a
// 2-pixel border on the default button, white fields, a blue selection,
// and the four message-box icons (32513 error, 32514 question, 32515
// warning, 32516 information) drawn as vector shapes.
#pragma once

#include <cstdint>
#include <string>

#include "gui/toolkit/draw/zq_color.h"
#include "gui/toolkit/draw/zq_rect.h"

class ZqDrawContext;
struct QvDlgControl;

constexpr ZqColor kQvDlgFace = ZqColor(0xF0, 0xF0, 0xF0);
constexpr ZqColor kQvDlgBorder = ZqColor(0x7A, 0x7A, 0x7A);
constexpr ZqColor kQvDlgText = ZqColor(0, 0, 0);
constexpr ZqColor kQvDlgGreyText = ZqColor(0x8D, 0x8D, 0x8D);
constexpr ZqColor kQvDlgField = ZqColor(0xFF, 0xFF, 0xFF);
constexpr ZqColor kQvDlgSelection = ZqColor(0x00, 0x78, 0xD7);
constexpr ZqColor kQvDlgPressed = ZqColor(0xCC, 0xE4, 0xF7);

// What the look needs to know beyond the control's own fields.
struct QvDlgPaintState {
  bool focused = false;
  bool isDefault = false;  // draws the 2-pixel border
  bool pressed = false;
};

// The label without its mnemonic marks ("&OK" is "OK", "&&" is "&").
std::string QvDlgStripMnemonic(const std::string& text);
// The number of a "#32516" icon text; 0 for any other.
int32_t QvDlgIconNumber(const std::string& text);
void QvDlgPaintIcon(ZqDrawContext& context, const ZqRect& rect, int32_t number);
// The context's font is the dialog's.
void QvDlgPaintControl(ZqDrawContext& context, const QvDlgControl& control, const QvDlgPaintState& state);
// A combo box's open list, over everything else.
void QvDlgPaintDropList(ZqDrawContext& context, const QvDlgControl& control);
