// What an X11 port keeps of the XDND drag over its window (protocol
// version 5, the window as the target): the atoms, the source, and the
// file list the source's selection was converted to.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "gui/toolkit/core/zq_drag_data.h"
#include "gui/toolkit/draw/zq_point.h"

struct ZqXdndAtoms {
  Atom aware = 0;
  Atom enter = 0;
  Atom position = 0;
  Atom status = 0;
  Atom leave = 0;
  Atom drop = 0;
  Atom finished = 0;
  Atom selection = 0;
  Atom typeList = 0;
  Atom actionCopy = 0;
  Atom actionMove = 0;
  Atom uriList = 0;
  Atom incr = 0;
  // Where the converted selection is put on the window.
  Atom property = 0;
};

struct ZqXdndState {
  enum Data { kNoData, kRequested, kArrived };

  ZqXdndAtoms atoms;
  uint64_t atomsGeneration = 0;

  // 0 between drags.
  Window source = 0;
  int32_t version = 0;
  bool offersUriList = false;
  Data data = kNoData;
  // The files the selection held, until the port takes them at the enter.
  ZqDragData payload;
  // The port heard the drag enter.
  bool entered = false;
  bool dropPending = false;
  // Of the last position message.
  ZqPoint point;
  uint8_t modifiers = 0;
  uint8_t allowed = 0;
  Time time = CurrentTime;
};
