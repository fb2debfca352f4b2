// Native input into toolkit events: a mouse or key event of the window
// system becomes an event kind, a button (or wheel notches) or a key code,
// and the modifier flags. The native record follows X11: button numbers
// 1 left, 2 middle, 3 right, 4 and 5 the wheel; the state mask's Shift,
// Control, Mod1 (Alt) and Mod4 (the logo key) bits; keysyms for keys.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/draw/zq_point.h"

enum ZqNativeEventType : int32_t {
  kZqNativeButtonPress = 1,
  kZqNativeButtonRelease = 2,
  kZqNativeMotion = 3,
  kZqNativeKeyPress = 4,
  kZqNativeKeyRelease = 5,
};

// State-mask bits of the native record.
enum ZqNativeState : uint32_t {
  kZqNativeShiftMask = 1u << 0,
  kZqNativeControlMask = 1u << 2,
  kZqNativeMod1Mask = 1u << 3,
  kZqNativeMod4Mask = 1u << 6,
};

struct ZqNativeEvent {
  int32_t type = 0;     // ZqNativeEventType
  uint32_t time = 0;    // milliseconds, wrapping
  ZqPoint point;        // client coordinates
  uint32_t button = 0;  // of a press or release
  uint32_t state = 0;   // ZqNativeState bits held at the event
  uint32_t keysym = 0;  // of a key press or release
};

// The per-window state of the mouse translation: which button a press
// began, and the last press for double clicks.
struct ZqMouseTranslationState {
  bool leftDown = false;
  bool rightDown = false;
  bool havePress = false;
  uint32_t pressButton = 0;
  uint32_t pressTime = 0;
  ZqPoint pressPoint;
};

// The modifier flags of a native state mask.
uint8_t ZqModifiersFromNativeState(uint32_t state);

// A ZqMouseEventKind, 0 for no event. *buttonOrDelta: the button, or the
// wheel notches (+1 away from the user) for kind 4. A second press of the
// same button within ZqGetDoubleClickTime and 2 pixels of the first is a
// double click; it takes no button down, so that its release gives 0.
int32_t ZqTranslateMouseEvent(ZqMouseTranslationState* state, const ZqNativeEvent& event, int32_t* buttonOrDelta,
                              uint8_t* modifiers);

// A ZqKeyEventKind, 0 for no event; no key code (a modifier alone, an
// unknown key) is kind 0 too. The window system repeats a held key as
// fresh presses, and each is a kind-1 event. keypadEnterAsEnter: the
// keypad's Enter reports as Enter.
int32_t ZqTranslateKeyEvent(const ZqNativeEvent& event, bool keypadEnterAsEnter, ZqKeyCode* key,
                            uint8_t* modifiers);
ZqKeyCode ZqKeySymToKeyCode(uint32_t keysym, bool keypadEnterAsEnter);

// The virtual-key numbering of the other desktop platform, kept for input
// recorded or relayed in it.
ZqKeyCode ZqVirtualKeyToKeyCode(uint32_t virtualKey, bool extended, bool keypadEnterAsEnter);
