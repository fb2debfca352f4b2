// Backing layers drawn and presented for the checks in python: the layers'
// own pixels and the window they were presented into, as straight-alpha
// PNG files.
#include <cairo.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/tests/probe/probe.h"
#include "gui/toolkit/core/zq_backing_layer_cairo.h"
#include "gui/toolkit/core/zq_backing_surface_cairo.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/premultiply.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/toolkit/testing/test_backing_painter.h"
#include "gui/toolkit/testing/test_color_widget.h"

namespace {

// Reads the surface as rows of 32-bit premultiplied pixels and converts each one to straight alpha
// for the PNG. The result is false when the file cannot be opened, fully written or closed.
bool WritePng(const std::string& path, cairo_surface_t* surface) {
  // Cairo may still hold pending drawing, so the flush has to come before the pixel data is read.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // The stride counts bytes and may be larger than width * 4, so the row's address is worked out
    // in bytes before the cast.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) pixels.push_back(ZqUnpremultiply(row[x]));
  }
  const std::vector<uint8_t> png = ZqEncodePng(pixels, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // Closing comes first in the expression, so the file is closed after a short write too, and an
  // error that only shows when buffered bytes go out still counts as a failure.
  return std::fclose(f) == 0 && ok;
}

// The runtime for the window's memory context, for one subcommand.
class Runtime {
 public:
  Runtime() {
    // The test fonts are chosen before the runtime starts.
    ZqUseTestFonts();
    running_ = ZqGraphicsStartup();
  }
  ~Runtime() {
    // Only a successful start is paired with a shutdown.
    if (running_) ZqGraphicsShutdown();
  }
  bool Running() const { return running_; }

 private:
  bool running_ = false;
};

// The rect is in the parent's coordinates: the stripes of probe_offset start at x = 0 inside a
// widget placed at (7, 3).
ZqTestColorWidget* Add(ZqWidget* parent, int32_t id, const ZqRect& rect, ZqColor color) {
  auto* widget = new ZqTestColorWidget(id, rect, color);
  parent->AddChild(widget, false);
  return widget;
}

// Gives the bitmap of the first surface only, so the layer must have its tiles already and one
// tile must hold all of it. The cast is unchecked and relies on the layer's surfaces being Cairo
// ones.
cairo_surface_t* Bitmap(const ZqBackingLayer& layer) {
  return static_cast<ZqBackingSurfaceCairo*>(layer.GetSurface(0))->GetBitmap();
}

}  // namespace

int probe_composite(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  // Declared ahead of the widgets, layers and window context, so that it is destroyed after them
  // and the runtime outlasts everything that draws.
  Runtime runtime;
  if (!runtime.Running()) return 1;
  constexpr uint8_t kOpacity = 128;

  ZqTestColorWidget root(1, ZqRect(0, 0, 120, 80), ZqColor(30, 60, 90, 255));
  Add(&root, 2, ZqRect(10, 10, 60, 70), ZqColor(250, 200, 20, 255));
  Add(&root, 3, ZqRect(50, 5, 115, 40), ZqColor(20, 180, 70, 255));
  Add(&root, 4, ZqRect(0, 60, 120, 80), ZqColor(255, 255, 255, 255));

  // The overlay's widget is see-through: nothing at all in its corners,
  // children of several alpha levels elsewhere.
  ZqTestColorWidget overlay(10, ZqRect(0, 0, 120, 80), ZqColor(0, 0, 0, 0));
  Add(&overlay, 11, ZqRect(20, 20, 100, 60), ZqColor(200, 30, 30, 200));
  Add(&overlay, 12, ZqRect(5, 30, 70, 75), ZqColor(30, 30, 220, 90));
  Add(&overlay, 13, ZqRect(60, 0, 110, 25), ZqColor(240, 240, 240, 255));
  Add(&overlay, 14, ZqRect(80, 50, 118, 78), ZqColor(10, 250, 10, 20));

  // Both layers are given this painter's address, so it is declared before them and outlives them.
  ZqTestBackingPainter painter;
  ZqBackingLayerCairo rootLayer(nullptr, kZqLayerRoot, &root, root.GetSizeRect());
  ZqBackingLayerCairo overlayLayer(nullptr, kZqLayerOverlay, &overlay, overlay.GetSizeRect());
  for (ZqBackingLayerCairo* layer : {&rootLayer, &overlayLayer}) {
    // The order matters: redrawing needs both a painter and the surfaces that EnsureTiles makes.
    layer->SetPainter(&painter);
    layer->EnsureTiles();
    layer->RedrawInvalid();
  }
  overlayLayer.SetOpacity(kOpacity);

  std::unique_ptr<ZqMemoryDrawContextCairo> window = ZqMemoryDrawContextCairo::Create(ZqPoint(120, 80));
  if (!window) return 1;
  // Presenting order is stacking order: the overlay has to come second to blend over the root's
  // pixels.
  rootLayer.Present(*window);
  overlayLayer.Present(*window);
  if (!WritePng(dir + "/root.png", Bitmap(rootLayer)) || !WritePng(dir + "/overlay.png", Bitmap(overlayLayer)) ||
      !WritePng(dir + "/composite.png", window->Surface())) {
    return 1;
  }
  std::printf("opacity %d\n", kOpacity);
  return 0;
}

int probe_offset(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  Runtime runtime;
  if (!runtime.Running()) return 1;

  // Stripes of different widths and colours, in a widget placed at (7, 3).
  ZqTestColorWidget holder(1, ZqRect(0, 0, 80, 40), ZqColor(0, 0, 0, 255));
  ZqTestColorWidget* widget = Add(&holder, 2, ZqRect(7, 3, 67, 33), ZqColor(120, 120, 120, 255));
  const ZqColor colors[] = {{255, 0, 0, 255},   {0, 255, 0, 255},    {0, 0, 255, 255},
                            {250, 250, 250, 255}, {10, 10, 10, 255}, {200, 100, 50, 255}};
  int32_t x = 0;
  // The widths run 1, 3, 5, 2, 4 and repeat, 15 pixels a round, so four rounds or 20 stripes end
  // exactly at the widget's width of 60. Six colours against five widths means that no pairing of
  // the two recurs within those 20.
  for (int32_t i = 0; x < 60; ++i) {
    const int32_t width = 1 + (i * 7) % 5;
    Add(widget, 10 + i, ZqRect(x, 0, x + width, 30), colors[i % 6]);
    x += width;
  }

  ZqTestBackingPainter painter;
  ZqBackingLayerCairo layer(nullptr, kZqLayerRoot, widget, widget->GetSizeRect());
  layer.SetPainter(&painter);
  layer.EnsureTiles();
  layer.RedrawInvalid();
  // The rect stays as it was and only the horizontal offset changes, after the pixels were drawn.
  // Half a pixel lies within the -1 to 1 that SetRect allows, so it is not clamped.
  layer.SetRect(layer.GetRect(), 0.5f, 0.0f);
  layer.Flush(true);

  std::unique_ptr<ZqMemoryDrawContextCairo> window = ZqMemoryDrawContextCairo::Create(ZqPoint(80, 40));
  if (!window) return 1;
  const ZqRect presented = layer.Present(*window);
  if (!WritePng(dir + "/source.png", Bitmap(layer)) || !WritePng(dir + "/shifted.png", window->Surface())) return 1;
  const ZqPoint at = layer.GetSurface(0)->GetWindowPosition();
  std::printf("position %d %d\n", at.x, at.y);
  std::printf("presented %d %d %d %d\n", presented.left, presented.top, presented.right, presented.bottom);
  return 0;
}
