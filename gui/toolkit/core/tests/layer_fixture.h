// Layers, surfaces and pixels for the backing-layer tests.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/core/tests/rect_print.h"
#include "gui/toolkit/core/zq_backing_layer_cairo.h"
#include "gui/toolkit/core/zq_backing_surface_cairo.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/toolkit/testing/test_backing_painter.h"
#include "gui/toolkit/testing/test_color_widget.h"

// A cairo layer that counts the surfaces it creates and logs its hooks and
// flushes as "<name>.<event>".
class CountingLayer : public ZqBackingLayerCairo {
 public:
  // The log is borrowed and must outlive the layer; null turns logging off. Layers may share one
  // log, where the name tells their entries apart.
  CountingLayer(int32_t kind, ZqWidget* widget, const ZqRect& rect, std::string name = "layer",
                std::vector<std::string>* log = nullptr)
      : ZqBackingLayerCairo(nullptr, kind, widget, rect), name_(std::move(name)), log_(log) {}

  ZqBackingSurface* CreateSurface(ZqWidget* widget, const ZqRect& tile) override {
    // Counts calls, whatever the base then returns.
    ++created;
    return ZqBackingLayerCairo::CreateSurface(widget, tile);
  }
  void Flush(bool pending) override {
    // Logged before the base runs, so this entry precedes anything logged during the base flush.
    Log("flush");
    ZqBackingLayerCairo::Flush(pending);
  }

  int32_t created = 0;
  int32_t tilesRebuilt = 0;

  ZqBackingSurfaceCairo* Surface(int32_t index) const {
    // The cast is unchecked and relies on the layer holding only cairo surfaces.
    return static_cast<ZqBackingSurfaceCairo*>(GetSurface(index));
  }

 protected:
  void OnAddedToParent() override { Log("added"); }
  void OnChildRemoved() override { Log("removed"); }
  void OnTilesRebuilt() override { ++tilesRebuilt; }

 private:
  void Log(const char* event) {
    if (log_) log_->push_back(name_ + "." + event);
  }

  std::string name_;
  std::vector<std::string>* log_;
};

// The premultiplied 0xAARRGGBB word of a cairo image surface's pixel.
inline uint32_t PixelAt(cairo_surface_t* surface, int32_t x, int32_t y) {
  // Cairo requires a flush before its pixel memory is read directly. The stride is in bytes, so y
  // moves a byte pointer, and x then counts 4-byte pixels. Neither is range-checked.
  cairo_surface_flush(surface);
  const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

// At full alpha the premultiplied and plain values are equal, so this compares directly with
// PixelAt.
constexpr uint32_t kRed = 0xFFFF0000u;

inline uint32_t Argb(ZqColor color) { return color.ToArgb(); }
