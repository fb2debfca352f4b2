/*
 * Reads knob, slider and XY pad elements into their records and applies those records to widgets.
 * The readers overwrite only what the skin gives, so the record must already hold its defaults and
 * be of the matching type, as the casts are unchecked. The appliers turn raw skin numbers into
 * what the setters take: thousandths into a smoothing weight, 0 to 255 into an opacity, a zero
 * divisor into 1. A widget that is null or of another class is left as it is. ZqS_ApplyRange also
 * serves the number edit.
 */
#include <algorithm>

#include "gui/toolkit/core/zq_linear_value_mapper.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/skin/zq_skin_appliers.h"
#include "gui/toolkit/skin/zq_skin_value_records.h"
#include "gui/toolkit/skin/zq_skin_values.h"
#include "gui/widgets/zq_knob_widget.h"
#include "gui/widgets/zq_slider_widget.h"
#include "gui/widgets/zq_xy_widget.h"

namespace {

// Gives 0 when smoothing is off: 250 becomes 0.25, while 5 (0.005) and 1000 (1.0) lie outside the
// accepted 0.01 to 0.99 and both give 0.
float SmoothingWeight(uint32_t thousandths) {
  const ZqSkinSmoothing s = ZqS_Smoothing(thousandths);
  return s.on ? s.factor : 0.0f;
}

// A divisor the skin left at 0 would divide by zero: it steps as 1 does.
int32_t Divisor(uint32_t value) {
  // Held to the signed range before the comparison: 4294967295 cast directly would be -1 and come
  // out as 1, where this gives 2147483647.
  return std::max(1, ZqS_HeldToInt32(value));
}

// The element's own text is the switch and its attributes are the numbers. A null pointer means
// the widget kind has no such number, as with the knob's threshold.
void ReadSnap(const ZqSkinReader& snap, bool& on, int32_t* value, int32_t* threshold) {
  snap.Bool(on);
  if (value) snap.Int("value", *value);
  if (threshold) snap.Int("threshold", *threshold);
}

}  // namespace

void ZqS_ApplyRange(ZqWidget* widget, const ZqSkinRange& range) {
  // ZqS_ApplyXY passes the pad's two value widgets in untested, so null has to be accepted here.
  if (!widget) return;
  widget->SetRange(range.minimum, range.maximum, false);
  // Sets the current value again now that the new range is in place, since it was chosen under the
  // old one. The notify code marks this as a change by the program.
  widget->SetValue(widget->GetValue(), kZqNotifyProgramValueChange, false);
  // Both mappers get the same bounds, so the normalized and the displayed value follow one scale
  // from paramMin to paramMax.
  widget->SetNormalizedMapper(ZqLinearValueMapper, range.paramMin, range.paramMax);
  widget->SetDisplayMapper(ZqLinearValueMapper, range.paramMin, range.paramMax);
}

// Child answers a reader of nothing for an absent element, so each line stands alone and the order
// of elements in the skin does not matter.
void ZqS_ReadKnob(const ZqSkinReader& element, ZqSkinAttributes& record) {
  auto& r = static_cast<ZqSkinKnobAttributes&>(record);
  element.Child("focus_color").Color(r.focusColor);
  element.Child("disabled_opacity").UInt(r.disabledOpacity);
  ZqS_ReadRange(element.Child("range"), r.range);
  ReadSnap(element.Child("snap_default"), r.snapDefault, &r.snapValue, nullptr);
  element.Child("smoothing").UInt(r.smoothing);
  ZqS_ReadPrecision(element.Child("precision"), r.precision);
  ZqS_ReadStepping(element.Child("stepping"), r.stepping);
}

void ZqS_ApplyKnob(ZqWidget* widget, const ZqSkinAttributes& record) {
  auto* knob = dynamic_cast<ZqKnobWidget*>(widget);
  if (!knob) return;
  const auto& r = static_cast<const ZqSkinKnobAttributes&>(record);
  knob->SetForegroundColor(ZqColor::FromArgb(r.focusColor), false);
  // The record holds 0 to 255 and the setter takes 0 to 1: the default 128 becomes about 0.5.
  knob->SetDisabledOpacity(ZqS_OpacityClamped(r.disabledOpacity));
  ZqS_ApplyRange(knob, r.range);
  // The reset value is handed over even when the switch is off; the flag beside it decides.
  knob->SetDoubleClickReset(r.snapDefault, r.snapValue);
  knob->SetSmoothing(SmoothingWeight(r.smoothing));
  knob->SetScales(ZqS_HeldToInt32(r.precision.mouse), ZqS_HeldToInt32(r.precision.wheel));
  // Both pass through Divisor, while the scales above may stay 0.
  knob->SetDivisors(Divisor(r.stepping.mouse), Divisor(r.stepping.wheel));
  knob->SetKeySteps(ZqS_HeldToInt32(r.stepping.arrow), ZqS_HeldToInt32(r.stepping.page));
}

void ZqS_ReadSlider(const ZqSkinReader& element, ZqSkinAttributes& record) {
  auto& r = static_cast<ZqSkinSliderAttributes&>(record);
  const ZqSkinReader center = element.Child("thumb_center");
  center.Int("x", r.thumbCenterX);
  center.Int("y", r.thumbCenterY);
  element.Child("thumb_image").UInt(r.thumbImage);
  const ZqSkinReader size = element.Child("thumb_size");
  size.Int("width", r.thumbWidth);
  size.Int("height", r.thumbHeight);
  element.Child("thumb_color").Color(r.thumbColor);
  // One element carries the whole track: its text is the travel length, its attributes the start
  // point, the end margin and the direction. A skin with only attributes keeps the default length
  // of 84.
  const ZqSkinReader track = element.Child("pixel_range");
  track.Int("x", r.trackX);
  track.Int("y", r.trackY);
  track.Int(r.pixelRange);
  track.Int("end_margin", r.endMargin);
  track.Bool("vert", r.vertical);
  element.Child("disabled_opacity").UInt(r.disabledOpacity);
  ZqS_ReadRange(element.Child("range"), r.range);
  // Unlike the knob, the slider also takes a threshold.
  ReadSnap(element.Child("snap_default"), r.snapDefault, &r.snapValue, &r.snapThreshold);
  element.Child("smoothing").UInt(r.smoothing);
  ZqS_ReadPrecision(element.Child("precision"), r.precision);
  ZqS_ReadStepping(element.Child("stepping"), r.stepping);
}

void ZqS_ApplySlider(ZqWidget* widget, const ZqSkinAttributes& record) {
  auto* slider = dynamic_cast<ZqSliderWidget*>(widget);
  if (!slider) return;
  const auto& r = static_cast<const ZqSkinSliderAttributes&>(record);
  // The range goes in first, so that the snap value and the steps that follow are set against the
  // final limits.
  ZqS_ApplyRange(slider, r.range);
  slider->SetSnap(r.snapValue, r.snapThreshold);
  slider->SetSnapOptions(r.snapDefault, true);
  slider->SetSmoothing(SmoothingWeight(r.smoothing));
  // A slider drags by position: the drag's scale and divisor have no use.
  slider->SetWheelScale(ZqS_HeldToInt32(r.precision.wheel));
  slider->SetWheelDivisor(Divisor(r.stepping.wheel));
  slider->SetKeySteps(ZqS_HeldToInt32(r.stepping.arrow), ZqS_HeldToInt32(r.stepping.page));
  // The image and the geometry calls both take the centre and must be given the same one.
  const ZqPoint center(r.thumbCenterX, r.thumbCenterY);
  slider->SetThumbImage(ZqS_Image(r.thumbImage), center);
  slider->SetThumbGeometry(ZqPoint(r.thumbWidth, r.thumbHeight), center);
  slider->SetThumbColor(ZqColor::FromArgb(r.thumbColor));
  slider->SetDisabledOpacity(ZqS_OpacityClamped(r.disabledOpacity));
  slider->SetTrack(ZqPoint(r.trackX, r.trackY), r.pixelRange, r.vertical);
  slider->SetEndMargin(r.endMargin);
}

void ZqS_ReadXY(const ZqSkinReader& element, ZqSkinAttributes& record) {
  auto& r = static_cast<ZqSkinXYAttributes&>(record);
  const ZqSkinReader center = element.Child("thumb_center");
  center.Int("x", r.thumbCenterX);
  center.Int("y", r.thumbCenterY);
  const ZqSkinReader image = element.Child("thumb_image");
  image.UInt(r.thumbImage);
  // The image number is the element's text and the frame its attribute. Without an index the
  // record keeps -1 and the frame follows the state.
  image.Int("index", r.thumbIndex);
  const ZqSkinReader size = element.Child("thumb_size");
  size.Int("width", r.thumbWidth);
  size.Int("height", r.thumbHeight);
  element.Child("thumb_color").Color(r.thumbColor);
  // An unknown shape name is not ignored: the keyword lookup answers 0, the same as "rect".
  element.Child("thumb_shape").Keyword(ZqS_ThumbShapeFromString, r.thumbShape);
  const ZqSkinReader margins = element.Child("drag_area_margins");
  margins.Int("left", r.marginLeft);
  margins.Int("top", r.marginTop);
  margins.Int("right", r.marginRight);
  margins.Int("bottom", r.marginBottom);
  element.Child("disabled_opacity").UInt(r.disabledOpacity);
  ZqS_ReadRange(element.Child("range_x"), r.rangeX);
  ZqS_ReadRange(element.Child("range_y"), r.rangeY);
  // ReadSnap does not fit here because the pad has one snap value per axis, with a threshold
  // shared by both.
  const ZqSkinReader snap = element.Child("snap_default");
  snap.Bool(r.snapDefault);
  snap.Int("value_x", r.snapX);
  snap.Int("value_y", r.snapY);
  snap.Int("threshold", r.snapThreshold);
  element.Child("smoothing").UInt(r.smoothing);
  ZqS_ReadPrecision(element.Child("precision"), r.precision);
  ZqS_ReadStepping(element.Child("stepping_x"), r.steppingX);
  ZqS_ReadStepping(element.Child("stepping_y"), r.steppingY);
}

void ZqS_ApplyXY(ZqWidget* widget, const ZqSkinAttributes& record) {
  auto* pad = dynamic_cast<ZqXYWidget*>(widget);
  if (!pad) return;
  const auto& r = static_cast<const ZqSkinXYAttributes&>(record);
  // Range and mapping belong to two inner value widgets, one per axis, while margins, snapping and
  // thumb are set on the pad itself.
  ZqS_ApplyRange(pad->GetXValueWidget(), r.rangeX);
  ZqS_ApplyRange(pad->GetYValueWidget(), r.rangeY);
  pad->SetDisplayMapper(ZqLinearValueMapper, r.rangeY.paramMin, r.rangeY.paramMax);
  pad->SetPadMargins(r.marginLeft, r.marginTop, r.marginRight, r.marginBottom);
  pad->SetSnap(r.snapX, r.snapY, r.snapThreshold);
  pad->SetSnapEnabled(r.snapDefault);
  pad->SetSmoothing(SmoothingWeight(r.smoothing));
  pad->SetWheelScale(ZqS_HeldToInt32(r.precision.wheel));
  // Each axis has its own wheel divisor, but the scale above is shared. The mouse fields of the
  // precision and stepping records are not applied, as with the slider.
  pad->SetWheelDivisors(Divisor(r.steppingX.wheel), Divisor(r.steppingY.wheel));
  pad->SetXKeySteps(ZqS_HeldToInt32(r.steppingX.arrow), ZqS_HeldToInt32(r.steppingX.page));
  pad->SetYKeySteps(ZqS_HeldToInt32(r.steppingY.arrow), ZqS_HeldToInt32(r.steppingY.page));
  const ZqPoint center(r.thumbCenterX, r.thumbCenterY);
  pad->SetThumbImage(ZqS_Image(r.thumbImage), r.thumbIndex, center);
  pad->SetThumbGeometry(ZqPoint(r.thumbWidth, r.thumbHeight), center);
  pad->SetThumbColor(ZqColor::FromArgb(r.thumbColor));
  pad->SetThumbShape(r.thumbShape, 0);
  pad->Refresh();
  pad->SetDisabledOpacity(ZqS_OpacityClamped(r.disabledOpacity));
}
