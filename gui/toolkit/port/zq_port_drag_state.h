// What a window port keeps of drag and drop: whether the window takes
// drops, the drag this window started, the payload of the drag over the
// window with the record its widget filled, and the last move the window
// system reported, so that the same move again costs nothing.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_drag_data.h"
#include "gui/toolkit/draw/zq_point.h"

struct ZqPortDragState {
  bool dropEnabled = false;

  // ---- This window's own drag ----
  bool running = false;
  bool cancel = false;
  ZqDragData* source = nullptr;  // not owned
  uint8_t allowed = 0;
  // The effect the last move gave, and whether the pointer was inside.
  uint8_t effect = 0;
  bool inside = false;
  ZqPoint pointer;
  uint8_t modifiers = 0;

  // ---- The drag over the window ----
  // The source's payload for an own drag, else the received one; null
  // between drags.
  ZqDragData* current = nullptr;
  ZqDragData received;
  // Stands in for a missing payload.
  ZqDragData empty;
  ZqDropRecord record;
  // Set by cancelling: no effect is reported until the next drag enters.
  bool refuse = false;

  // ---- The last move reported ----
  ZqPoint lastPoint{-1, -1};
  uint8_t lastEffect = 0;
  int32_t lastModifiers = -1;
};
