// The value texts of the display types, as widget value formatters: each
// writes the display value's text into the 32-byte buffer and answers its
// length; units says whether the unit part is wanted (a value field shows
// it, a number edit being typed into does not).
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_widget.h"

// Float types.
int32_t K47FormatDecibels(float value, bool units, char* text, ZqWidget*, void*);         // 1, 3, 4, 6
int32_t K47FormatDecibelsFloor(float value, bool units, char* text, ZqWidget*, void*);    // 2, 7
int32_t K47FormatTime(float value, bool units, char* text, ZqWidget*, void*);             // 5, 17
int32_t K47FormatFrequency(float value, bool units, char* text, ZqWidget*, void*);        // 8
int32_t K47FormatMilliseconds(float value, bool units, char* text, ZqWidget*, void*);     // 9
int32_t K47FormatMillisecondsOff(float value, bool units, char* text, ZqWidget*, void*);  // 10
int32_t K47FormatTenthMilliseconds(float value, bool units, char* text, ZqWidget*, void*);  // 11
int32_t K47FormatTenths(float value, bool units, char* text, ZqWidget*, void*);           // 12
int32_t K47FormatTenthHertz(float value, bool units, char* text, ZqWidget*, void*);       // 13
int32_t K47FormatPercent(float value, bool units, char* text, ZqWidget*, void*);          // 14
int32_t K47FormatPan(float value, bool units, char* text, ZqWidget*, void*);              // 15
int32_t K47FormatInches(float value, bool units, char* text, ZqWidget*, void*);           // 16

// Int and bool types.
int32_t K47FormatSigned(float value, bool units, char* text, ZqWidget*, void*);   // 18, 23
int32_t K47FormatInteger(float value, bool units, char* text, ZqWidget*, void*);  // 19
// The label types 20 to 22 and 24 to 32, one formatter each.
ZqValueFormatter K47LabelFormatter(uint32_t displayType);

// The labels of a label type (two-state types have 2), for the fitting of
// value fields and for tests.
struct K47LabelList {
  const char* const* labels;
  int32_t count;
};
K47LabelList K47LabelsOf(uint32_t displayType);
