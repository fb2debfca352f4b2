/*
 * Holds the table of display types and derives from a row the numbers a control needs. A type
 * number is the index into the table, so the order of the rows is part of the contract, and the
 * label rows repeat their own index as the lookup argument. The fine divisor and the int range are
 * computed from the row on request; the table itself is constant after load.
 */
#include "ui/views/param/k47_display_types.h"

#include <cmath>

#include "gui/toolkit/core/zq_int32_clamp.h"

#include "ui/views/param/k47_value_formatters.h"
#include "ui/views/param/k47_value_parsers.h"

namespace {

// Must stay the index of the kOct30 row.
constexpr uint32_t kK47OctaveDisplayType = 7;
// Replaces the row's int scale, whatever the engine range or the slider length.
constexpr int32_t kK47OctaveIntRange = 10000;

constexpr K47Curve kLin = K47Curve::kLinear;

// e, u and f are the header's E, U and F. The last member is true for each curve except linear and
// kOct30, which in the table gives types 3 to 6.
constexpr K47DisplayType Float(int32_t e, int32_t u, K47Curve curve, float f, ZqValueFormatter formatter,
                               ZqNumberParseCallback parser = nullptr) {
  return {e, 0, u, curve, f, formatter, parser, 0, false,
          curve != K47Curve::kLinear && curve != K47Curve::kOct30};
}

// The discrete setup reads just the formatter, the shift and the recolour mark; the numbers only
// fill the row.
constexpr K47DisplayType Discrete(ZqValueFormatter formatter, int32_t shift = 0, bool recolours = false) {
  return {1000, 0, 1, kLin, 1, formatter, nullptr, shift, recolours, false};
}

// Built at load: the label formatters come from a lookup.
const K47DisplayType kTypes[kK47DisplayTypeCount] = {
    /* 0 */ Float(1000, 1, kLin, 1, nullptr),
    /* 1 */ Float(1000, 10, kLin, 1, K47FormatDecibels),
    /* 2 */ Float(1000, 10, kLin, 1, K47FormatDecibelsFloor),
    /* 3 */ Float(200, 10, K47Curve::kDb50, 1, K47FormatDecibels),
    /* 4 */ Float(200, 10, K47Curve::kDb30, 1, K47FormatDecibels),
    /* 5 */ Float(10, 1000, K47Curve::kPower, 1, K47FormatTime),
    /* 6 */ Float(200, 10, K47Curve::kDb20, 1, K47FormatDecibels),
    /* 7 */ Float(100, 10, K47Curve::kOct30, 1, K47FormatDecibelsFloor),
    /* 8 */ {100, 10, 1, kLin, 1, K47FormatFrequency, K47FrequencyParser, 0, false, false},
    /* 9 */ Float(1000, 1000, kLin, 1000, K47FormatMilliseconds),
    /* 10 */ Float(1000, 1000, kLin, 1000, K47FormatMillisecondsOff),
    /* 11 */ Float(1000, 10000, kLin, 1000, K47FormatTenthMilliseconds),
    /* 12 */ Float(1000, 100, kLin, 10, K47FormatTenths),
    /* 13 */ Float(1000, 10, kLin, 1, K47FormatTenthHertz),
    /* 14 */ Float(1000, 100, kLin, 100, K47FormatPercent),
    /* 15 */ Float(1000, 200, kLin, 200, K47FormatPan, K47PanParser),
    /* 16 */ Float(1000, 2, kLin, 1, K47FormatInches),
    /* 17 */ Float(1000, 1, kLin, 1000, K47FormatTime),
    /* 18 */ Discrete(K47FormatSigned),
    /* 19 */ Discrete(K47FormatInteger, 1),
    /* 20 */ Discrete(K47LabelFormatter(20)),
    /* 21 */ Discrete(K47LabelFormatter(21)),
    /* 22 */ Discrete(K47LabelFormatter(22)),
    /* 23 */ Discrete(K47FormatSigned),
    /* 24 */ Discrete(K47LabelFormatter(24)),
    /* 25 */ Discrete(K47LabelFormatter(25)),
    /* 26 */ Discrete(K47LabelFormatter(26)),
    /* 27 */ Discrete(K47LabelFormatter(27)),
    /* 28 */ Discrete(K47LabelFormatter(28)),
    /* 29 */ Discrete(K47LabelFormatter(29)),
    /* 30 */ Discrete(K47LabelFormatter(30)),
    /* 31 */ Discrete(K47LabelFormatter(31)),
    /* 32 */ Discrete(K47LabelFormatter(32), 0, true),
};

}  // namespace

// The type is unsigned, so this one comparison covers every bad index: 33 and 0xffffffff both give
// row 0.
const K47DisplayType& K47GetDisplayType(uint32_t type) { return kTypes[type < kK47DisplayTypeCount ? type : 0]; }

// Strictly above 1000: type 8 gives 100 for a maximum of 1000 and 10 for 20000. Rows with a zero
// wide divisor keep the plain one.
int32_t K47FineDivisor(const K47DisplayType& type, float maximum) {
  return type.wideFineDivisor != 0 && maximum > 1000.0f ? type.wideFineDivisor : type.fineDivisor;
}

// Type 3 (U = 10) on a slider of length 150 gives 0..1500, and the engine range plays no part.
// Without a slider, -50..10 gives -500..100. In that last case products outside int32 are clamped,
// not cast.
void K47FloatIntRange(uint32_t type, float ymin, float ymax, int32_t sliderLength, int32_t* lo, int32_t* hi) {
  const K47DisplayType& t = K47GetDisplayType(type);
  const double u = t.intScale;
  if (type == kK47OctaveDisplayType) {
    *lo = 0;
    *hi = kK47OctaveIntRange;
  } else if (t.logOnSlider && sliderLength >= 0) {
    *lo = 0;
    *hi = static_cast<int32_t>(std::trunc(u * sliderLength));
  } else {
    *lo = ZqClampToInt32(K47RoundHalfAway(u * ymin));
    *hi = ZqClampToInt32(K47RoundHalfAway(u * ymax));
  }
}
