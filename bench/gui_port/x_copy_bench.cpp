// The copy of a whole 1200 x 600 back buffer to an X window (run under
// Xvfb), and of one 50 x 50 rectangle; skipped without an X server.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>

#include "gui/toolkit/port/zq_xlib_window_copy.h"

namespace {

constexpr int32_t kWidth = 1200;
constexpr int32_t kHeight = 600;

void CopyBench(benchmark::State& state, const ZqRect& rect) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no X server (run under xvfb-run)");
    return;
  }
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight, 0, 0,
                                            BlackPixel(display, screen));
  XMapWindow(display, window);
  XSync(display, False);
  cairo_surface_t* buffer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(buffer);
  cairo_set_source_rgb(cr, 0.2, 0.5, 0.7);
  cairo_paint(cr);
  cairo_destroy(cr);
  {
    ZqXlibWindowCopy copy(display, window);
    copy.SetSize(ZqPoint(kWidth, kHeight));
    for (auto _ : state) {
      copy.CopyToWindow(buffer, &rect, 1);
      // Until the server has put the pixels in place.
      XSync(display, False);
    }
  }
  cairo_surface_destroy(buffer);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
}

void BM_XCopy_FullWindow(benchmark::State& state) { CopyBench(state, ZqRect(0, 0, kWidth, kHeight)); }
BENCHMARK(BM_XCopy_FullWindow)->Unit(benchmark::kMicrosecond);

void BM_XCopy_OneWidget(benchmark::State& state) { CopyBench(state, ZqRect(100, 100, 150, 150)); }
BENCHMARK(BM_XCopy_OneWidget)->Unit(benchmark::kMicrosecond);

}  // namespace
