// The bits of a widget's flags word.
#pragma once

#include <cstdint>

enum ZqWidgetFlags : uint32_t {
  kZqFlagFocusable = 0x1,            // a tab stop; SetFocus and CanTakeFocus require it
  kZqFlagIgnoresMouse = 0x2,         // refused by the mouse hit filter (also while animated)
  kZqFlagDropTarget = 0x4,           // accepted by the drop hit filter when enabled
  kZqFlagTimerTicks = 0x8,           // registered with the root as a timer receiver
  kZqFlagDoubleClickAsPress = 0x10,  // a double click arrives as a press
  kZqFlagTakesWheel = 0x20,          // takes the mouse wheel
  kZqFlagEnabledAlone = 0x40,        // enabled whatever the parent says
  kZqFlagClicksWhileDisabled = 0x80, // click notifications are sent even while disabled
  kZqFlagNoHover = 0x100,            // no enter, move and leave events; no cursor on moves
  kZqFlagPressGestures = 0x200,
  kZqFlagOtherGestures = 0x400,
  kZqFlagIgnoresModifiedClicks = 0x800,  // the families test it themselves
  kZqFlagOwnsBackingLayer = 0x1000,  // the root builds a backing layer for the widget
};
