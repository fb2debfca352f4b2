/*
 * Fits a control and its value field to a parameter by the row of its display type. Both public
 * functions fetch the row and then run one per-widget routine, first on the control and then on
 * the field, with the same int range. Each routine sets the range, the drag divisors, the position
 * and display curves and the value text, and uses dynamic_cast to apply what a widget supports. No
 * state is kept here, and a null control makes either call do nothing.
 */
#include "ui/views/param/k47_control_setup.h"

#include <algorithm>

#include "gui/toolkit/core/zq_widget.h"
#include "gui/widgets/zq_knob_widget.h"
#include "gui/widgets/zq_number_text_edit_widget.h"
#include "gui/widgets/zq_slider_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "ui/views/param/k47_display_types.h"
#include "ui/views/param/k47_value_formatters.h"

namespace {

// A whole range is 200 pixels of drag.
constexpr int32_t kRangeDragPixels = 200;
// Divisors count thousandths of a pixel per step, so 10000 is ten pixels.
constexpr int32_t kDragScale = 1000;
// Ten pixels per step whatever the step count.
constexpr int32_t kDiscreteDragDivisor = 10000;
constexpr int32_t kDiscreteFineDivisor = 1000;
// The field of the room's microphone pair reads as a setting, not a value.
constexpr ZqColor kRecolouredText(141, 118, 107, 255);

// A widget that is neither a knob nor a number edit is left as it is.
void SetDivisors(ZqWidget* w, int32_t drag, int32_t fine) {
  if (auto* knob = dynamic_cast<ZqKnobWidget*>(w)) knob->SetDivisors(drag, fine);
  if (auto* edit = dynamic_cast<ZqNumberTextEditWidget*>(w)) edit->SetDivisors(drag, fine);
}

void SetUpContinuousOne(ZqWidget* w, uint32_t displayType, const K47DisplayType& t, float ymin, float ymax,
                        int32_t lo, int32_t hi) {
  auto* slider = dynamic_cast<ZqSliderWidget*>(w);
  // The controller resets on Alt-click, to the parameter's own default.
  if (auto* knob = dynamic_cast<ZqKnobWidget*>(w)) knob->SetDoubleClickReset(false, 0);
  if (slider) slider->SetSnapOptions(false, true);
  w->SetRange(lo, hi, false);
  // An empty range, as a log type gets on a slider of length 0, would divide by zero below.
  if (hi != lo) {
    const int32_t fine = std::max(1, K47FineDivisor(t, ymax));
    // For -600..120 this is 200000 / 720 = 277. The subtraction is done in 64 bits because the
    // ends may lie more than an int32 apart, and a range above 200000 is held at 1.
    const int64_t drag = std::max<int64_t>(1, int64_t{kRangeDragPixels} * kDragScale / (int64_t{hi} - lo));
    SetDivisors(w, static_cast<int32_t>(std::min<int64_t>(drag, INT32_MAX)), fine);
    if (slider) slider->SetWheelDivisor(fine);
  }
  const ZqValueMapper curve = K47CurveMapper(t.curve);
  w->SetNormalizedMapper(curve, ymin, ymax);
  // The same curve runs over scaled ends, so position and text agree: with a factor of 100, an
  // engine range of 0..1 reads 0..100.
  w->SetDisplayMapper(curve, t.displayFactor * ymin, t.displayFactor * ymax);
  if (t.formatter) w->SetValueFormatter(t.formatter);
  if (t.parser) {
    if (auto* edit = dynamic_cast<ZqNumberTextEditWidget*>(w)) edit->SetParseCallback(t.parser, nullptr);
  }
  // Type 6 is a decibel curve as well but gets no detent.
  if (slider && (displayType == 3 || displayType == 4)) {
    // A detent at 0 dB, caught within ten pixels; a double click returns
    // there.
    slider->SetSnapNormalized(0.0f);
    slider->SetSnapOptions(true, true);
  }
}

void SetUpDiscreteOne(ZqWidget* w, const K47DisplayType& t, int32_t minimum, int32_t maximum, bool isField) {
  w->SetRange(minimum, maximum, false);
  SetDivisors(w, kDiscreteDragDivisor, kDiscreteFineDivisor);
  const ZqValueMapper linear = K47CurveMapper(K47Curve::kLinear);
  w->SetNormalizedMapper(linear, static_cast<float>(minimum), static_cast<float>(maximum));
  // Only the shown number moves: with a shift of 1, the range 0..7 reads 1..8 while the control
  // still holds 0..7.
  w->SetDisplayMapper(linear, static_cast<float>(minimum) + t.displayShift,
                      static_cast<float>(maximum) + t.displayShift);
  // A step value read through the toolkit's "%f" would show "2.000000".
  w->SetValueFormatter(t.formatter ? t.formatter : K47FormatInteger);
  // The control itself keeps its colour even if it is a text widget.
  if (isField && t.recolours) {
    if (auto* text = dynamic_cast<ZqTextWidget*>(w)) text->SetTextColor(kRecolouredText, false);
  }
}

}  // namespace

void K47SetUpContinuous(ZqWidget* control, ZqWidget* field, uint32_t displayType, float ymin, float ymax) {
  if (!control) return;
  const K47DisplayType& t = K47GetDisplayType(displayType);
  auto* slider = dynamic_cast<ZqSliderWidget*>(control);
  int32_t lo = 0, hi = 0;
  // -1 says the control is no slider, which keeps the log types on their scaled engine range.
  K47FloatIntRange(displayType, ymin, ymax, slider ? slider->GetPixelRange() : -1, &lo, &hi);
  SetUpContinuousOne(control, displayType, t, ymin, ymax, lo, hi);
  // The field takes the control's int range, not one of its own, so the same int means the same
  // value on both. Beside a slider of length 150, a type 3 field also runs 0..1500.
  if (field) SetUpContinuousOne(field, displayType, t, ymin, ymax, lo, hi);
}

void K47SetUpDiscrete(ZqWidget* control, ZqWidget* field, uint32_t displayType, int32_t minimum,
                      int32_t maximum) {
  if (!control) return;
  const K47DisplayType& t = K47GetDisplayType(displayType);
  SetUpDiscreteOne(control, t, minimum, maximum, false);
  if (field) SetUpDiscreteOne(field, t, minimum, maximum, true);
}
