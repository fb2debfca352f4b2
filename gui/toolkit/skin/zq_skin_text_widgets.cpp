/*
 * Takes the four text elements from skin to widget by way of one shared record type. A maker
 * builds the record with its element's defaults, ZqS_ReadTextFamily overwrites what the element
 * states, and the applier for the widget's class passes the result on. The reader branches on
 * record.type, while each applier tests the widget with dynamic_cast and does nothing when it is
 * null or of another class. Both cast the record without a check, so it must be a text family
 * record.
 */
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/skin/zq_skin_appliers.h"
#include "gui/toolkit/skin/zq_skin_value_records.h"
#include "gui/toolkit/skin/zq_skin_values.h"
#include "gui/widgets/zq_number_text_edit_widget.h"
#include "gui/widgets/zq_text_edit_widget.h"
#include "gui/widgets/zq_text_menu_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "gui/widgets/zq_up_down_widget.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kAlignLeft = 0;
constexpr int32_t kAlignRight = 2;
constexpr int32_t kAlignTop = 0;

// Common start of the four makers; the caller owns the record. The type is not assigned here,
// though ZqS_ReadTextFamily depends on it.
ZqSkinTextFamilyAttributes* NewFamily(const char* label, int32_t vertical) {
  auto* r = new ZqSkinTextFamilyAttributes();
  // A label shorter than the field is padded with zeros by strncpy, which ends the string.
  std::strncpy(r->text.label, label, sizeof r->text.label - 1);
  r->text.horizontal = kAlignLeft;
  r->text.vertical = vertical;
  // The number edit and text menu appliers pass this on as the button width, so it starts at 0.
  r->arrows.size = 0;
  return r;
}

}  // namespace

ZqSkinAttributes* ZqS_NewTextRecord() {
  return NewFamily("Text Label", kAlignTop);
}
ZqSkinAttributes* ZqS_NewTextEditRecord() {
  // Vertical 1 is "middle" in the keyword table; only the plain text element starts at the top.
  return NewFamily("Text", 1);
}
ZqSkinAttributes* ZqS_NewNumberTextEditRecord() {
  ZqSkinTextFamilyAttributes* r = NewFamily("0", 1);
  r->arrows.align = kAlignRight;
  return r;
}
ZqSkinAttributes* ZqS_NewTextMenuRecord() {
  return NewFamily("Text Menu", 1);
}

void ZqS_ReadTextFamily(const ZqSkinReader& element, ZqSkinAttributes& record) {
  auto& r = static_cast<ZqSkinTextFamilyAttributes&>(record);
  // record.type has to be set before this call: with any other type only the focus colour, the
  // text group and the limit would be read.
  const ZqWidgetType type = record.type;
  element.Child("focus_color").Color(r.focusColor);
  ZqS_ReadText(element.Child("text"), r.text);
  // A text menu keeps the limit at 0, and its applier does not use the field.
  if (type != kZqTypeTextMenu) element.Child("text_limit").UInt(r.textLimit);
  if (type == kZqTypeTextEdit || type == kZqTypeNumberTextEdit)
    element.Child("keep_active_text").Bool(r.keepActiveText);
  if (type == kZqTypeTextEdit) {
    element.Child("secure").Bool(r.secure);
    element.Child("activate_on_focus").Bool(r.activateOnFocus);
    element.Child("wants_return").Bool(r.wantsReturn);
  }
  if (type == kZqTypeNumberTextEdit) {
    ZqS_ReadRange(element.Child("range"), r.range);
    ZqS_ReadPrecision(element.Child("precision"), r.precision);
    ZqS_ReadStepping(element.Child("stepping"), r.stepping);
  }
  if (type == kZqTypeTextMenu) {
    element.Child("chevron_pos").Int(r.chevronPos);
    element.Child("chevron_size").Int(r.chevronSize);
    element.Child("chevron_image").UInt(r.chevronImage);
    ZqS_ReadMenu(element.Child("menu"), r.menu);
  }
  if (type == kZqTypeNumberTextEdit || type == kZqTypeTextMenu)
    ZqS_ReadArrowButtons(element.Child("arrow_buttons"), r.arrows);
  if (type == kZqTypeText || type == kZqTypeTextEdit)
    ZqS_ReadScrolling(element.Child("scrolling"), r.scrolling);
}

void ZqS_ApplyTextWidget(ZqWidget* widget, const ZqSkinAttributes& record) {
  auto* text = dynamic_cast<ZqTextWidget*>(widget);
  if (!text) return;
  const auto& r = static_cast<const ZqSkinTextFamilyAttributes&>(record);
  text->SetForegroundColor(ZqColor::FromArgb(r.focusColor), false);
  // The record's limit is unsigned. Holding it at 2147483647 keeps a skin value such as 4294967295
  // from turning into -1.
  text->TextItem().SetMaxLength(ZqS_HeldToInt32(r.textLimit));
  ZqS_ApplyText(text->TextItem(), r.text);
  ZqS_ApplyScrolling(text, r.scrolling);
  // The label goes in last, when the limit, the text style and the scrolling are already set.
  text->SetText(r.text.label, true);
}

void ZqS_ApplyTextEdit(ZqWidget* widget, const ZqSkinAttributes& record) {
  auto* edit = dynamic_cast<ZqTextEditWidget*>(widget);
  if (!edit) return;
  const auto& r = static_cast<const ZqSkinTextFamilyAttributes&>(record);
  edit->SetForegroundColor(ZqColor::FromArgb(r.focusColor), false);
  edit->TextItem().SetMaxLength(ZqS_HeldToInt32(r.textLimit));
  edit->SetKeepActiveText(r.keepActiveText);
  edit->SetActivateOnFocus(r.activateOnFocus);
  edit->SetWantsReturn(r.wantsReturn);
  ZqS_ApplyText(edit->TextItem(), r.text);
  // Set ahead of SetText below, so that the label arrives when the secure flag is already decided.
  edit->SetSecure(r.secure);
  ZqS_ApplyScrolling(edit, r.scrolling);
  edit->SetText(r.text.label, true);
}

// Unlike the two appliers above, this one makes no SetText call of its own; the range and the text
// group carry the content.
void ZqS_ApplyNumberTextEdit(ZqWidget* widget, const ZqSkinAttributes& record) {
  auto* number = dynamic_cast<ZqNumberTextEditWidget*>(widget);
  if (!number) return;
  const auto& r = static_cast<const ZqSkinTextFamilyAttributes&>(record);
  number->SetForegroundColor(ZqColor::FromArgb(r.focusColor), false);
  number->TextItem().SetMaxLength(ZqS_HeldToInt32(r.textLimit));
  number->SetButtonWidth(ZqS_HeldToInt32(r.arrows.size));
  number->SetKeepActiveText(r.keepActiveText);
  ZqS_ApplyRange(number, r.range);
  number->SetMultipliers(ZqS_HeldToInt32(r.precision.mouse), ZqS_HeldToInt32(r.precision.wheel));
  // Divisors are raised to at least 1, so a skin value of 0 steps as 1 does. The multipliers and
  // steps are only held to the signed range and may be 0.
  number->SetDivisors(std::max(1, ZqS_HeldToInt32(r.stepping.mouse)),
                      std::max(1, ZqS_HeldToInt32(r.stepping.wheel)));
  number->SetSteps(ZqS_HeldToInt32(r.stepping.arrow), ZqS_HeldToInt32(r.stepping.page));
  ZqS_ApplyText(number->TextItem(), r.text);
  ZqS_ApplyArrowButtons(number->GetUpDown(), r.arrows);
  // Right unless the skin says otherwise, from ZqS_NewNumberTextEditRecord; the text menu's maker
  // leaves the arrow record's own default.
  number->SetButtonPosition(r.arrows.align);
}

void ZqS_ApplyTextMenu(ZqWidget* widget, const ZqSkinAttributes& record) {
  auto* textMenu = dynamic_cast<ZqTextMenuWidget*>(widget);
  if (!textMenu) return;
  const auto& r = static_cast<const ZqSkinTextFamilyAttributes&>(record);
  textMenu->SetForegroundColor(ZqColor::FromArgb(r.focusColor), false);
  textMenu->SetChevron(r.chevronPos, r.chevronSize);
  textMenu->SetChevronImage(ZqS_Image(r.chevronImage));
  textMenu->SetButtonWidth(ZqS_HeldToInt32(r.arrows.size));
  // The menu is part of the widget and is filled in place, before the text and the arrow buttons
  // are set.
  ZqS_ApplyMenu(&textMenu->GetMenu(), r.menu);
  ZqS_ApplyText(textMenu->TextItem(), r.text);
  ZqS_ApplyArrowButtons(textMenu->GetUpDown(), r.arrows);
  textMenu->SetButtonPosition(r.arrows.align);
  // Comes after every other setter, once the menu and the text style are in place.
  textMenu->InvalidateValue();
}
