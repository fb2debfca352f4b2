// The display formatters of host parameter rows. Each prints the display
// value (the stored value already scaled) with its unit through a bounded
// print; where a whole number is printed the value is rounded half away
// from zero. A null unit counts as "".
#pragma once

#include <cstdint>

#include "plugin/core/params/param_def.h"

// |x| < 0.05: "0 <unit>"; else "%+.1f <unit>".
int QvFormatDecibel(double x, const char* unit, char* out, int size);
// x < 1000: "<x rounded> <unit>"; else x / 1000 with one decimal and the
// unit "k"-prefixed when it begins with "Hz".
int QvFormatFrequency(double x, const char* unit, char* out, int size);
// "Off" below 20 or above 20000; else as QvFormatFrequency.
int QvFormatFrequencyOrOff(double x, const char* unit, char* out, int size);
// |x| < 0.05: "C"; else "L <|x| rounded> <unit>" or "R ...".
int QvFormatPan(double x, const char* unit, char* out, int size);
// "<x rounded> <unit>".
int QvFormatInteger(double x, const char* unit, char* out, int size);
// "Off" when x rounds to 0; else as QvFormatInteger.
int QvFormatIntegerOrOff(double x, const char* unit, char* out, int size);

// The value rounded half away from zero, held to the range of int64 (a NaN
// gives 0).
int64_t QvRoundHalfAway(double x);
