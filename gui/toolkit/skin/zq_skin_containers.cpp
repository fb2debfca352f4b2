/*
 * Moves the properties of panels, scrollable panels, radio widgets, images, image menus, up-down
 * controls and status bars from skin XML into records, and from records onto live widgets. The
 * work comes in pairs: a reader fills the type's own part of a record, and an applier later copies
 * that record onto a widget it has first checked with dynamic_cast. Readers take no widget and
 * appliers take the record as const, so the record is all that passes between the two halves. It
 * is downcast with an unchecked static_cast, so it must be of the type that belongs to that reader
 * or applier.
 */
#include <algorithm>
#include <limits>

#include "gui/toolkit/core/zq_linear_value_mapper.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/skin/zq_skin_appliers.h"
#include "gui/toolkit/skin/zq_skin_build.h"
#include "gui/toolkit/skin/zq_skin_element_records.h"
#include "gui/widgets/zq_image_menu_widget.h"
#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_scroll_widget.h"
#include "gui/widgets/zq_scrollable_panel_widget.h"
#include "gui/widgets/zq_status_bar_widget.h"
#include "gui/widgets/zq_up_down_widget.h"

namespace {

void ReadScrollBar(const ZqSkinReader& bar, ZqSkinScrollBar& record) {
  // A missing bar element returns at once, so the record keeps what it held, such as the default
  // width of 16 and auto-hide on.
  if (!bar.Exists()) return;
  bar.Child("width").UInt(record.width);
  bar.Child("border_color").Color(record.borderColor);
  bar.Child("border_thickness").UInt(record.borderThickness);
  bar.Child("bg_color").Color(record.bgColor);
  ZqS_ReadArrowButtons(bar.Child("arrow_buttons"), record.arrows);
  bar.Child("thumb_color").Color(record.thumbColor);
  bar.Child("thumb_hilite_color").Color(record.thumbHiliteColor);
  bar.Child("auto_hide").Bool(record.autoHide);
}

}  // namespace

void ZqS_ReadPanel(const ZqSkinReader& element, ZqSkinAttributes& record) {
  auto& r = static_cast<ZqSkinPanelAttributes&>(record);
  element.Child("disabled_color").Color(r.disabledColor);
  ZqS_ReadScrolling(element.Child("scrolling"), r.scrolling);
}

void ZqS_ApplyPanel(ZqWidget* widget, const ZqSkinAttributes& record) {
  // dynamic_cast yields null both for a null widget and for one of another class, so either leaves
  // the call without effect.
  auto* panel = dynamic_cast<ZqPanelWidget*>(widget);
  if (!panel) return;
  const auto& r = static_cast<const ZqSkinPanelAttributes&>(record);
  panel->disabledColor = ZqColor::FromArgb(r.disabledColor);
  ZqS_ApplyScrolling(panel, r.scrolling);
}

void ZqS_ReadScrollablePanel(const ZqSkinReader& element, ZqSkinAttributes& record) {
  auto& r = static_cast<ZqSkinScrollablePanelAttributes&>(record);
  element.Child("disabled_color").Color(r.disabledColor);
  element.Child("redraw_interval").UInt(r.redrawInterval);
  // Line and page steps are attributes of the step element, while the bar's look comes from the
  // separate "vscroll" element; the horizontal pair works the same way.
  const ZqSkinReader v = element.Child("vscroll_step");
  v.Int("line", r.vLine);
  v.Int("page", r.vPage);
  ReadScrollBar(element.Child("vscroll"), r.vBar);
  const ZqSkinReader h = element.Child("hscroll_step");
  h.Int("line", r.hLine);
  h.Int("page", r.hPage);
  ReadScrollBar(element.Child("hscroll"), r.hBar);
}

void ZqS_ApplyScrollBar(ZqScrollWidget* bar, const ZqSkinScrollBar& r) {
  if (!bar) return;
  // The same look as a scrolling group's bars, its two images at either
  // end, and its own auto-hide.
  ZqSkinScrollBars look;
  look.width = r.width;
  look.borderColor = r.borderColor;
  look.borderThickness = r.borderThickness;
  look.bgColor = r.bgColor;
  look.thumbColor = r.thumbColor;
  look.thumbHiliteColor = r.thumbHiliteColor;
  // The record has one picture for each end, so imageUpLeft fills both the left and up slots and
  // imageDownRight both the right and down slots, whichever way the bar runs.
  look.imageLeft = look.imageUp = r.arrows.imageUpLeft;
  look.imageRight = look.imageDown = r.arrows.imageDownRight;
  look.arrows = r.arrows;
  // The last argument is true for a horizontal bar. The visibility modes in look stay at their
  // defaults, because this record has none.
  ZqS_ApplyScrollBarLook(bar, look, !bar->IsVertical());
  bar->SetAutoHide(r.autoHide);
}

void ZqS_ApplyScrollablePanel(ZqWidget* widget, const ZqSkinAttributes& record) {
  auto* panel = dynamic_cast<ZqScrollablePanelWidget*>(widget);
  if (!panel) return;
  const auto& r = static_cast<const ZqSkinScrollablePanelAttributes&>(record);
  panel->disabledColor = ZqColor::FromArgb(r.disabledColor);
  panel->SetRedrawInterval(ZqS_HeldToInt32(r.redrawInterval));
  // std::max keeps the line step at 1 or more: 0 or -5 becomes 1, while 12 stays 12. The page step
  // passes unchanged, including its default of -1.
  panel->SetHScrollStep(std::max(1, r.hLine), r.hPage);
  panel->UpdateScrollBars(false);
  panel->SetVScrollStep(std::max(1, r.vLine), r.vPage);
  panel->UpdateScrollBars(false);
  ZqS_ApplyScrollBar(panel->GetVBar(), r.vBar);
  ZqS_ApplyScrollBar(panel->GetHBar(), r.hBar);
}

void ZqS_ReadRadio(const ZqSkinReader& element, ZqSkinAttributes& record) {
  element.Child("disabled_color").Color(static_cast<ZqSkinRadioAttributes&>(record).disabledColor);
}

void ZqS_ApplyRadio(ZqWidget* widget, const ZqSkinAttributes& record) {
  if (auto* radio = dynamic_cast<ZqRadioWidget*>(widget))
    radio->disabledColor = ZqColor::FromArgb(static_cast<const ZqSkinRadioAttributes&>(record).disabledColor);
}

void ZqS_ReadImage(const ZqSkinReader& element, ZqSkinAttributes& record) {
  auto& r = static_cast<ZqSkinImageAttributes&>(record);
  element.Child("opacity").UInt(r.opacity);
  element.Child("index").UInt(r.index);
}

void ZqS_ApplyImage(ZqWidget* widget, const ZqSkinAttributes& record) {
  auto* image = dynamic_cast<ZqImageWidget*>(widget);
  if (!image) return;
  const auto& r = static_cast<const ZqSkinImageAttributes&>(record);
  // Opacity 0 to 255 becomes 0.0 to 1.0: the default 255 gives 1.0 and 51 gives 0.2.
  image->SetOpacity(static_cast<float>(r.opacity) / 255.0f);
  image->SetValue(ZqS_HeldToInt32(r.index), kZqNotifyProgramValueChange, false);
}

void ZqS_ReadImageMenu(const ZqSkinReader& element, ZqSkinAttributes& record) {
  ZqS_ReadMenu(element.Child("menu"), static_cast<ZqSkinImageMenuAttributes&>(record).menu);
}

void ZqS_ApplyImageMenu(ZqWidget* widget, const ZqSkinAttributes& record) {
  auto* imageMenu = dynamic_cast<ZqImageMenuWidget*>(widget);
  if (!imageMenu) return;
  // ZqS_ApplyMenu is given just the inner menu, so the image menu widget that owns it is
  // invalidated separately afterwards.
  ZqS_ApplyMenu(&imageMenu->GetMenu(), static_cast<const ZqSkinImageMenuAttributes&>(record).menu);
  imageMenu->InvalidateValue();
}

void ZqS_ReadUpDown(const ZqSkinReader& element, ZqSkinAttributes& record) {
  auto& r = static_cast<ZqSkinUpDownAttributes&>(record);
  element.Child("disabled_color").Color(r.disabledColor);
  element.Child("focus_color").Color(r.focusColor);
  // The record's constructor sets the arrow size to 0, so another size has to come from the "size"
  // attribute of "arrow_buttons".
  ZqS_ReadArrowButtons(element.Child("arrow_buttons"), r.arrows);
}

void ZqS_ApplyUpDown(ZqWidget* widget, const ZqSkinAttributes& record) {
  auto* upDown = dynamic_cast<ZqUpDownWidget*>(widget);
  if (!upDown) return;
  const auto& r = static_cast<const ZqSkinUpDownAttributes&>(record);
  upDown->disabledColor = ZqColor::FromArgb(r.disabledColor);
  upDown->SetForegroundColor(ZqColor::FromArgb(r.focusColor), false);
  ZqS_ApplyArrowButtons(upDown, r.arrows);
}

void ZqS_ReadStatusBar(const ZqSkinReader& element, ZqSkinAttributes& record) {
  auto& r = static_cast<ZqSkinStatusBarAttributes&>(record);
  const ZqSkinReader area = element.Child("fill_area");
  area.Int("top", r.fillTop);
  area.Int("left", r.fillLeft);
  area.UInt("width", r.fillWidth);
  area.UInt("height", r.fillHeight);
  const ZqSkinReader image = element.Child("fill_image");
  image.UInt(r.fillImage);
  image.Bool("tile", r.tile);
  element.Child("fill_color").Color(r.fillColor);
  ZqS_ReadRange(element.Child("range"), r.range);
}

void ZqS_ApplyStatusBar(ZqWidget* widget, const ZqSkinAttributes& record) {
  auto* bar = dynamic_cast<ZqStatusBarWidget*>(widget);
  if (!bar) return;
  const auto& r = static_cast<const ZqSkinStatusBarAttributes&>(record);
  // The integer range and the parameter range are separate: minimum and maximum go to SetRange,
  // while paramMin and paramMax go to both mappers, so the normalized and display conversions
  // share the same end points.
  bar->SetRange(r.range.minimum, r.range.maximum, false);
  bar->SetNormalizedMapper(ZqLinearValueMapper, r.range.paramMin, r.range.paramMax);
  bar->SetDisplayMapper(ZqLinearValueMapper, r.range.paramMin, r.range.paramMax);
  // ZqS_SkinBounds is given left before top, whereas the record lists top first; both are int32_t,
  // so a swap would still compile.
  bar->SetBarRect(ZqS_SkinBounds(r.fillLeft, r.fillTop, r.fillWidth, r.fillHeight));
  // Without a fill image the bar keeps the one it has.
  if (r.fillImage != 0) bar->SetBarImage(ZqS_Image(r.fillImage), r.tile);
  bar->SetBarColor(ZqColor::FromArgb(r.fillColor));
}
