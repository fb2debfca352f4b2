/*
 * Keeps one process-wide record behind a mutex: a start count, whether graphics came up, and the
 * adopted ports. Only the start that takes the count from 0 to 1 does work, and only the stop that
 * takes it back to 0 tears down, in a fixed order that ends with the X connection.
 */
#include "gui/toolkit/port/zq_toolkit.h"

#include <mutex>
#include <vector>

#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/port/x11_display.h"
#include "gui/toolkit/port/zq_window_port_base.h"

namespace {

struct ToolkitState {
  std::mutex lock;
  int32_t count = 0;
  bool graphicsStarted = false;
  std::vector<ZqWindowPortBase*> adopted;
};

ToolkitState& State() {
  // Never deleted, so it stays usable while other static objects are destroyed at exit.
  static ToolkitState* state = new ToolkitState;
  return *state;
}

}  // namespace

bool ZqToolkitInit(uint32_t options) {
  ToolkitState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  if (s.count > 0) {
    ++s.count;
    return true;
  }
  ZqSetToolkitOptions(options);
  s.graphicsStarted = ZqGraphicsStartup();
  s.count = 1;
  return true;
}

void ZqToolkitShutdown() {
  ToolkitState& s = State();
  std::vector<ZqWindowPortBase*> ports;
  bool graphics = false;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.count <= 0 || --s.count > 0) return;
    // The ports are taken out under the lock and deleted after it: their destructors notify
    // widgets, and one that calls back into the toolkit would deadlock on this non-recursive
    // mutex.
    ports.swap(s.adopted);
    graphics = s.graphicsStarted;
    s.graphicsStarted = false;
  }
  // Ports first: they free their X resources on the connection closed last.
  for (ZqWindowPortBase* port : ports) delete port;
  ZqImageDB::Shutdown();
  if (graphics && !ZqToolkitOptionSet(kZqOptionKeepGraphicsRuntime)) ZqGraphicsShutdown();
  ZqX11CloseSharedDisplay();
}

int32_t ZqToolkitStartCount() {
  ToolkitState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.count;
}

void ZqAdoptWindowPort(ZqWindowPortBase* port) {
  if (!port) return;
  ToolkitState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  s.adopted.push_back(port);
}

char ZqGetPathSeparator() { return '/'; }
