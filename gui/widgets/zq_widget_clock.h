// The clock every repeat, animation and fling reads: the window port's, so
// that a port running its own clock (the headless one in tests) drives them
// all; the system's for a widget without a window.
#pragma once

#include <cstdint>

class ZqWidget;

uint32_t ZqWidgetClock(const ZqWidget* widget);
