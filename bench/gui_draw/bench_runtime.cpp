#include "bench/gui_draw/bench_runtime.h"

#include <cstdio>
#include <cstdlib>

#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/test_fonts.h"

void ZqBenchStartGraphics() {
  static const bool started = [] {
    ZqUseTestFonts();
    if (!ZqGraphicsStartup()) return false;
    // Shut down after the last benchmark, so that leak checks see the
    // runtime's own tear-down.
    std::atexit([] { ZqGraphicsShutdown(); });
    return true;
  }();
  if (!started) {
    std::fprintf(stderr, "the graphics runtime does not start\n");
    std::exit(1);
  }
}
