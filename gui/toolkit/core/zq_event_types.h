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
  kZqKeyDown = 1,
  kZqKeyUp = 2,
  kZqKeyRepeat = 3,
};

// The toolkit's key codes; their values come with the input translation.
enum ZqKeyCode : int32_t {};

// Cursor ids the root hands to the window port.
enum ZqCursorId : int32_t {
  kZqCursorArrow = 0,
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
// fills.
struct ZqDragData;
struct ZqDragDataItem;
struct ZqDropRecord;
