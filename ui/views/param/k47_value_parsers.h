// The texts a number edit takes back for the frequency and pan types. Each
// answers false for a text it refuses, and the value then stays.
#pragma once

#include "gui/toolkit/core/zq_widget.h"

// "Off" or "off": the filter's off end on the side of current (20100 from
// 20000 up, else 19.9); otherwise the whole text as a number.
bool K47ParseFrequencyText(const char* text, float current, float* out);
// Spaces dropped; "C" and its spellings 100; a side and a number up to 100
// (as a prefix "L", "Left"... or a suffix letter, "%" allowed after the
// number) 100 - n on the left, 100 + n on the right; a bare 0 centre.
bool K47ParsePanText(const char* text, float* out);

// As number edit parse callbacks; the frequency parser reads the widget's
// display value.
bool K47FrequencyParser(const char* text, float* number, ZqWidget* widget, void*);
bool K47PanParser(const char* text, float* number, ZqWidget* widget, void*);
