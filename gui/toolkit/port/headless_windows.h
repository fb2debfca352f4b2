// The windows of the headless window system: a table of ids with a parent,
// an owner, a position, a size, a mapped state and a title, standing in for what the X
// server keeps, so that child windows, attaching and destruction behave on
// headless ports as on real ones. Ids never collide with X window ids (an
// XID keeps its top three bits clear).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_window_port.h"

struct ZqHeadlessWindowInfo {
  ZqNativeWindow parent = nullptr;
  ZqNativeWindow owner = nullptr;
  // Of a top-level on the screen, of a child in its parent.
  ZqPoint position;
  ZqPoint size;
  bool mapped = false;
  std::string title;
};

ZqNativeWindow ZqHeadlessCreateWindow(ZqNativeWindow parent, ZqPoint size, bool mapped);
bool ZqIsHeadlessWindowId(ZqNativeWindow window);
// False when window is no (longer a) headless window.
bool ZqHeadlessGetWindow(ZqNativeWindow window, ZqHeadlessWindowInfo* info);
void ZqHeadlessSetWindowSize(ZqNativeWindow window, ZqPoint size);
void ZqHeadlessSetWindowMapped(ZqNativeWindow window, bool mapped);
void ZqHeadlessSetWindowPosition(ZqNativeWindow window, ZqPoint position);
void ZqHeadlessSetWindowTitle(ZqNativeWindow window, const char* title, ZqNativeWindow owner);
std::vector<ZqNativeWindow> ZqHeadlessChildren(ZqNativeWindow window);
// Removes window and its descendants, the deepest first, and tells each
// one's port.
void ZqHeadlessDestroyWindow(ZqNativeWindow window);

// The clock every headless port runs on: it moves only when told.
uint32_t ZqHeadlessClock();
void ZqHeadlessSetClock(uint32_t milliseconds);
void ZqHeadlessAdvanceClock(uint32_t milliseconds);
