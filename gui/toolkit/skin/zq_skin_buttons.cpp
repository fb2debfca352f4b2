/*
 * Reads the button group of a skin element into its record and later applies that record to the
 * built widget. One pair of functions serves several button types, and the record's type selects
 * the extras: a toggle has a value range, a push button has auto-repeat. The reader and the
 * applier test the same types, so a new type-specific group needs its condition in both.
 */
#include <algorithm>
#include <limits>

#include "gui/toolkit/core/zq_linear_value_mapper.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/skin/zq_skin_appliers.h"
#include "gui/toolkit/skin/zq_skin_build.h"
#include "gui/toolkit/skin/zq_skin_element_records.h"
#include "gui/widgets/zq_button_base.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "gui/widgets/zq_toggle_widget.h"

// The cast is unchecked, so the record must really be a ZqSkinButtonAttributes. It arrives holding
// its type's defaults, and a property the skin omits keeps them.
void ZqS_ReadButton(const ZqSkinReader& element, ZqSkinAttributes& record) {
  auto& r = static_cast<ZqSkinButtonAttributes&>(record);
  element.Child("disabled_opacity").UInt(r.disabledOpacity);
  element.Child("focus_color").Color(r.focusColor);
  const ZqSkinReader placement = element.Child("icon_placement");
  placement.Int(r.iconPlacement);
  placement.Int("spacing", r.iconSpacing);
  ZqS_ReadIcon(element.Child("icon"), r.icon);
  if (record.type == kZqTypeToggle) ZqS_ReadRange(element.Child("range"), r.range);
  ZqS_ReadText(element.Child("text"), r.text);
  ZqS_ReadState(element.Child("active_state"), r.active);
  ZqS_ReadState(element.Child("hilite_state"), r.hilite);
  if (record.type == kZqTypePushButton) ZqS_ReadButtonRepeat(element.Child("button_repeat"), r.repeat);
}

void ZqS_ApplyButton(ZqWidget* widget, const ZqSkinAttributes& record) {
  // The delegate may have supplied a widget of another class; such a widget keeps its common
  // attributes and skips everything here.
  auto* button = dynamic_cast<ZqButtonBase*>(widget);
  if (!button) return;
  const auto& r = static_cast<const ZqSkinButtonAttributes&>(record);
  button->SetDisabledOpacity(ZqS_OpacityClamped(r.disabledOpacity));
  button->SetForegroundColor(ZqColor::FromArgb(r.focusColor), false);

  button->SetIcon(ZqS_Image(r.icon.image), r.icon.index, false);
  button->SetIconRect(ZqS_SkinBounds(r.icon.left, r.icon.top, r.icon.width, r.icon.height), r.icon.scaleMode);
  button->SetIconPlacement(r.iconPlacement, r.iconSpacing);
  button->SetIconOffset(ZqPoint(r.icon.x, r.icon.y));

  if (record.type == kZqTypeToggle) {
    // The minimum and maximum bound the value itself, while paramMin and paramMax are the ends
    // handed to both mappers.
    button->SetRange(r.range.minimum, r.range.maximum, false);
    button->SetNormalizedMapper(ZqLinearValueMapper, r.range.paramMin, r.range.paramMax);
    button->SetDisplayMapper(ZqLinearValueMapper, r.range.paramMin, r.range.paramMax);
  }
  // Without a label the button keeps its own text settings.
  if (r.text.label[0] != 0) ZqS_ApplyText(button->Label(), r.text);

  button->SetActiveState(ZqS_MakeFill(r.active.fill), ZqColor::FromArgb(r.active.fgColor),
                         ZqColor::FromArgb(r.active.borderColor), false);
  button->SetPressedOffset(ZqPoint(r.active.offsetX, r.active.offsetY));
  button->SetHiliteState(ZqS_MakeFill(r.hilite.fill), ZqColor::FromArgb(r.hilite.fgColor),
                         ZqColor::FromArgb(r.hilite.borderColor), true);

  if (record.type == kZqTypePushButton) {
    // The record's type alone does not prove the class, since a delegate's widget may be some
    // other ZqButtonBase; the repeat settings are then skipped.
    if (auto* push = dynamic_cast<ZqPushButtonWidget*>(widget)) {
      push->SetAutoRepeat(r.repeat.on);
      push->SetRepeatTiming(ZqS_HeldToInt32(r.repeat.delay), ZqS_HeldToInt32(r.repeat.delta));
    }
  }
}
