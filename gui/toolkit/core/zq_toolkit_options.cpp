#include "gui/toolkit/core/zq_toolkit_options.h"

#include <atomic>

#include "gui/toolkit/draw/draw_options.h"

namespace {

// Written at start-up, read on the UI thread; atomic so that a start-up on
// another thread is seen whole.
std::atomic<uint32_t> gOptions{0};

}  // namespace

void ZqSetToolkitOptions(uint32_t options) {
  gOptions.store(options, std::memory_order_release);
  ZqSetAntialiasOffByDefault((options & kZqOptionAntialiasOff) != 0);
}

uint32_t ZqGetToolkitOptions() { return gOptions.load(std::memory_order_acquire); }
