/*
 * Runs a window port with no display behind it: injected input becomes native records for the base
 * class's handlers, while sizes, selections and time come from process-wide headless state. Create
 * and Attach both go through AttachTo and hand out a port only when it succeeded. Changes to the
 * window are written to the window table first and then told to the base, so the two agree while
 * handlers run.
 */
#include "gui/toolkit/port/zq_window_port_headless.h"

#include <cairo.h>

#include <algorithm>

#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/port/headless_clipboard.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"

namespace {

// Process-wide, so a size one test sets stays for the next test in the same process.
ZqPoint gScreen(1280, 800);

}  // namespace

ZqWindowPortHeadless::ZqWindowPortHeadless() : ZqWindowPortBase(ZqGetToolkitOptions()) {}

ZqWindowPortHeadless::~ZqWindowPortHeadless() {
  // The window outlives a port its caller deleted, as a real one would.
  Detach();
}

void ZqWindowPortHeadless::SetScreenSize(ZqPoint size) { gScreen = size; }
ZqPoint ZqWindowPortHeadless::GetScreenSize() { return gScreen; }

std::unique_ptr<ZqWindowPortHeadless> ZqWindowPortHeadless::Create(int32_t width, int32_t height) {
  if (ZqToolkitStartCount() <= 0) return nullptr;
  // Negative sizes become 0: -5 by 40 makes a window of 0 by 40.
  ZqNativeWindow window =
      ZqHeadlessCreateWindow(nullptr, ZqPoint(std::max(width, 0), std::max(height, 0)), true);
  std::unique_ptr<ZqWindowPortHeadless> port(new ZqWindowPortHeadless);
  if (!port->AttachTo(window)) {
    // No caller has seen this window yet, so it is destroyed here; Attach leaves its window alone
    // because someone else made it.
    ZqHeadlessDestroyWindow(window);
    return nullptr;
  }
  return port;
}

std::unique_ptr<ZqWindowPortHeadless> ZqWindowPortHeadless::Attach(ZqNativeWindow window) {
  std::unique_ptr<ZqWindowPortHeadless> port(new ZqWindowPortHeadless);
  if (!port->AttachTo(window)) return nullptr;
  return port;
}

bool ZqWindowPortHeadless::AttachTo(ZqNativeWindow window) {
  ZqHeadlessWindowInfo info;
  if (!window || !ZqHeadlessGetWindow(window, &info)) return false;
  // The table's current size and mapped state seed the base, so a port attached late to a resized
  // or hidden window starts from the present state.
  return ZqWindowPortBase::Attach(window, info.size, info.mapped, gScreen);
}

uint32_t ZqWindowPortHeadless::NativeMilliseconds() const { return ZqHeadlessClock(); }

void ZqWindowPortHeadless::SetClientSize(int32_t width, int32_t height) {
  ZqNativeWindow window = GetNativeWindow();
  if (!window) return;
  const ZqPoint size(std::max(width, 0), std::max(height, 0));
  ZqHeadlessSetWindowSize(window, size);
  HandleResize(size);
}

bool ZqWindowPortHeadless::RunUntil(const std::function<bool()>& done, uint32_t timeoutMs) {
  const uint32_t start = Now();
  for (;;) {
    RunPending();
    if (done()) return true;
    const uint32_t spent = Now() - start;
    // spent is below timeoutMs here, so the upper bound is at least 1 and the clamp is valid. The
    // floor of 1 keeps the loop moving when something is due at once. With a timeout of 100, 90
    // spent and the next timer due in 25, the clock moves by 10.
    if (spent >= timeoutMs || !IsAttached()) return false;
    // Nothing waits in real time here: the clock jumps to what is due next.
    ZqHeadlessAdvanceClock(std::clamp<uint32_t>(GetTimeoutMs(), 1, timeoutMs - spent));
  }
}

ZqNativeEvent ZqWindowPortHeadless::MakeEvent(int32_t type, ZqPoint point, uint32_t state) const {
  ZqNativeEvent e;
  e.type = type;
  // Two injections with no clock step between them carry the same time stamp.
  e.time = NativeMilliseconds();
  e.point = point;
  e.state = state;
  return e;
}

ZqPoint ZqWindowPortHeadless::ScreenPoint(ZqPoint client) const {
  // Top-levels sit at the screen's origin; children at their parent's.
  return client;
}

void ZqWindowPortHeadless::InjectButton(bool press, uint32_t button, ZqPoint point, uint32_t state) {
  ZqNativeEvent e = MakeEvent(press ? kZqNativeButtonPress : kZqNativeButtonRelease, point, state);
  e.button = button;
  HandleNativeMouse(e, ScreenPoint(point));
}

void ZqWindowPortHeadless::InjectMotion(ZqPoint point, uint32_t state) {
  HandleNativeMouse(MakeEvent(kZqNativeMotion, point, state), ScreenPoint(point));
}

void ZqWindowPortHeadless::InjectKey(bool press, uint32_t keysym, uint32_t state, const char* utf8) {
  ZqNativeEvent e = MakeEvent(press ? kZqNativeKeyPress : kZqNativeKeyRelease, ZqPoint(), state);
  e.keysym = keysym;
  // A release types nothing, so its count is 0 even when utf8 is given.
  const int32_t count = press && utf8 ? static_cast<int32_t>(std::char_traits<char>::length(utf8)) : 0;
  const int32_t levels = HandleNativeKey(e, utf8, count);
  ZqHeadlessWindowInfo info;
  // Read after the key was handled, since a handler may have ended the window; then nothing is
  // recorded.
  ZqNativeWindow at = GetNativeWindow();
  // With levels 3 on a direct child of a top-level, one entry is recorded, for the top-level;
  // having no parent, it ends the walk.
  for (int32_t level = 0; level < levels && at && ZqHeadlessGetWindow(at, &info) && info.parent; ++level) {
    forwarded_.push_back({info.parent, e});
    at = info.parent;
  }
}

void ZqWindowPortHeadless::InjectFocusOut() { HandleFocusOut(); }

void ZqWindowPortHeadless::InjectDrop(int32_t kind, ZqDragData* foreign, ZqPoint point, uint32_t state,
                                      uint8_t* effect) {
  uint8_t none = 0;
  if (!effect) effect = &none;
  const uint8_t modifiers = ZqModifiersFromNativeState(state);
  switch (kind) {
    case 1:
    case 2:
      DropTargetEnter(foreign, point, modifiers, effect);
      break;
    case 3:
      DropTargetOver(point, modifiers, effect);
      break;
    case 4:
    case 6:
      DropTargetLeave(kind == 6, point);
      break;
    case 5:
      DropTargetDrop(point, modifiers, effect);
      break;
    default:
      break;
  }
}

void ZqWindowPortHeadless::InjectResize(ZqPoint size) {
  if (ZqNativeWindow window = GetNativeWindow()) ZqHeadlessSetWindowSize(window, size);
  HandleResize(size);
}

void ZqWindowPortHeadless::InjectMapped(bool mapped) {
  ZqNativeWindow window = GetNativeWindow();
  if (!window) return;
  ZqHeadlessSetWindowMapped(window, mapped);
  HandleMapped(mapped);
  // What the window system held back while the window was unmapped.
  ZqHeadlessWindowInfo info;
  // The table is asked again after HandleMapped, whose handlers may have resized or destroyed the
  // window.
  if (mapped && ZqHeadlessGetWindow(window, &info)) HandleResize(info.size);
}

ZqWindowCopyTarget* ZqWindowPortHeadless::GetCopyTarget() {
  // A window of a new size shows nothing until the next copies, as on a
  // screen.
  if (shown_.Size() != GetClientSize()) shown_.Resize(GetClientSize());
  return &shown_;
}

bool ZqWindowPortHeadless::DumpPng(const char* path) const {
  cairo_surface_t* buffer = BackBuffer();
  const ZqPoint size = GetClientSize();
  if (!buffer || !path || size.x <= 0 || size.y <= 0) return false;
  // Drawing that cairo still holds back must reach the buffer before its pixels are read.
  cairo_surface_flush(buffer);
  cairo_surface_t* area = cairo_surface_create_for_rectangle(buffer, 0, 0, size.x, size.y);
  // A sub-surface writes through a copy of its own size.
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
  cairo_t* cr = cairo_create(copy);
  cairo_set_source_surface(cr, area, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  // A copy that could not be created carries its error status to this call, so that failure also
  // returns false.
  const bool ok = cairo_surface_write_to_png(copy, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(copy);
  cairo_surface_destroy(area);
  return ok;
}

void ZqWindowPortHeadless::NativeSetSelection(int32_t selection, const std::string& text) {
  ZqHeadlessSetSelectionText(selection, text);
}

void ZqWindowPortHeadless::NativeRequestSelection(int32_t selection) {
  // The answer arrives inside the request, so the generation read here is the one the request was
  // made under.
  DeliverSelection(TextEditGeneration(), ZqHeadlessSelectionText(selection));
}
