// The 33 display types of the control rows, as one table: for float
// parameters the fine-drag divisor E, the int scale U (int positions per
// engine unit), the response curve, the display factor F (display value
// per engine unit), the formatter and the parser a number edit takes text
// through; for int and bool parameters the formatter, the display shift and
// whether the value field is recoloured.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_widget.h"
#include "gui/widgets/zq_number_text_edit_widget.h"
#include "ui/views/param/k47_response_curves.h"

constexpr uint32_t kK47DisplayTypeCount = 33;

struct K47DisplayType {
  int32_t fineDivisor;      // E; type 8 takes wideFineDivisor above 1000
  int32_t wideFineDivisor;  // 0: none
  int32_t intScale;         // U
  K47Curve curve;
  float displayFactor;  // F
  ZqValueFormatter formatter;  // null: the widget's own
  ZqNumberParseCallback parser;  // null: the number edit's own
  int32_t displayShift;  // discrete: added to the display range (type 19)
  bool recolours;        // discrete: the value field's text turns brown-grey
  bool logOnSlider;      // types 3 to 6: a slider's int range is its length
};

// Types past the table read as type 0.
const K47DisplayType& K47GetDisplayType(uint32_t type);
// E for an engine maximum.
int32_t K47FineDivisor(const K47DisplayType& type, float maximum);
// The int range of a float control of type over ymin..ymax: U times each
// end, rounded; on a slider (sliderLength 0 or more) the log types run
// 0..U x length; type 7 always 0..10000.
void K47FloatIntRange(uint32_t type, float ymin, float ymax, int32_t sliderLength, int32_t* lo, int32_t* hi);
