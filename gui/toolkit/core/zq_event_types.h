// The parameters input arrives with: mouse event kinds and buttons, key
// modifier bits, key codes, cursor ids, gestures, and the drag-and-drop
// records the drag operations pass.
#pragma once

#include <cstdint>

#include "gui/toolkit/draw/zq_point.h"

enum ZqMouseEventKind : int32_t {
  kZqMouseNone = 0,
  kZqMousePress = 1,
  kZqMouseRelease = 2,
  kZqMouseDoubleClick = 3,
  kZqMouseWheel = 4,
  kZqMouseMove = 5,
};

enum ZqMouseButton : int32_t {
  kZqButtonLeft = 0,
  kZqButtonRight = 1,
};

enum ZqKeyModifiers : uint8_t {
  kZqModShift = 0x1,
  kZqModCtrl = 0x2,
  kZqModAlt = 0x4,
  kZqModWindows = 0x8,
};

enum ZqKeyEventKind : int32_t {
  kZqKeyEventNone = 0,
  kZqKeyEventDown = 1,
  kZqKeyEventUp = 2,
  kZqKeyEventRepeat = 3,
};

// The toolkit's platform-independent key codes; 0 is no key. Letters,
// digits, keypad digits and function keys run in blocks from their first.
enum ZqKeyCode : int32_t {
  kZqKeyNoKey = 0,
  kZqKeyA = 1,  // to Z = 26
  kZqKey0 = 27,  // to 9 = 36, the main keyboard's
  kZqKeySpace = 37,
  kZqKeyGrave = 38,
  kZqKeyMinus = 39,
  kZqKeyEquals = 40,
  kZqKeyLeftBracket = 41,
  kZqKeyRightBracket = 42,
  kZqKeyBackslash = 43,
  kZqKeySemicolon = 44,
  kZqKeyApostrophe = 45,
  kZqKeyComma = 46,
  kZqKeyPeriod = 47,
  kZqKeySlash = 48,
  kZqKeyTab = 49,
  kZqKeyEscape = 50,
  kZqKeyBackspace = 51,
  kZqKeyEnter = 52,
  kZqKeyInsert = 53,
  kZqKeyDelete = 54,
  kZqKeyHome = 55,
  kZqKeyEnd = 56,
  kZqKeyPageUp = 57,
  kZqKeyPageDown = 58,
  kZqKeyUp = 59,
  kZqKeyDown = 60,
  kZqKeyLeft = 61,
  kZqKeyRight = 62,
  kZqKeyClear = 63,
  kZqKeyHelp = 64,
  kZqKeyPad0 = 65,  // to keypad 9 = 74
  kZqKeyPadDivide = 75,
  kZqKeyPadMultiply = 76,
  kZqKeyPadSubtract = 77,
  kZqKeyPadAdd = 78,
  kZqKeyPadDecimal = 79,
  kZqKeyPadEnter = 80,
  kZqKeyF1 = 81,  // to F24 = 104
  kZqKeyCapsLock = 105,
  kZqKeyNumLock = 106,
  kZqKeyScrollLock = 107,
  kZqKeyPrint = 108,
  kZqKeyPause = 109,
  kZqKeySleep = 110,
  kZqKeyApplications = 111,
};

// Cursor ids the root hands to the window port; any other id is the arrow.
enum ZqCursorId : int32_t {
  kZqCursorArrow = 0,
  kZqCursorResizeNS = 2,
  kZqCursorResizeWE = 3,
  kZqCursorHand = 4,
  kZqCursorText = 5,
  kZqCursorCustomA = 6,  // 32 x 32, hot spot (19, 12)
  kZqCursorCustomB = 7,  // 32 x 32, two curved arrows forming a circle, hot spot (14, 14)
  kZqCursorNotAllowed = 8,
};

// A touch or pen gesture, for the widget families that handle gesture
// input; the window port produces none.
struct ZqGesture {
  int32_t kind = 0;
  ZqPoint point;         // in the receiving widget's coordinates
  ZqPoint startPoint;    // where the gesture began
  bool inside = false;   // whether the point is over the widget
  int32_t button = kZqButtonLeft;
  float velocityX = 0;   // of a fling, pixels per second
  float velocityY = 0;
};

// Drag and drop: the payload, one item of it, and the record a drop target
// fills (zq_drag_data.h).
struct ZqDragData;
struct ZqDragDataItem;
struct ZqDropRecord;
