// A decoded, reference-counted 32-bit picture, possibly a grid of frames
// (animation steps or button states). The straight pixels are kept as
// decoded; drawing uses the premultiplied surface made from them once, at
// creation.
#pragma once

#include <cairo.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/toolkit/draw/zq_point.h"

class ZqImage {
 public:
  // Encoded bytes (PNG) with their frame grid; rows or columns of 0 count as
  // 1. Null before the graphics runtime runs or when decoding fails.
  static ZqImage* CreateFromMemory(const void* bytes, size_t count, uint32_t rows, uint32_t columns);
  // Straight 0xAARRGGBB words, top-down rows, taken over by the image; one
  // frame. Null before the runtime runs or when the buffer does not hold
  // size.x * size.y pixels.
  static ZqImage* CreateFromPixels(std::vector<uint32_t> pixels, ZqPoint size);

  ZqImage(const ZqImage&) = delete;
  ZqImage& operator=(const ZqImage&) = delete;

  void AddRef();
  // Frees the image at the last reference.
  void Release();
  int32_t RefCount() const { return refCount_.load(std::memory_order_acquire); }

  uint32_t Id() const { return id_; }
  void SetId(uint32_t id) { id_ = id; }
  // What layout works with: half the pixel size for a double-resolution
  // image.
  ZqPoint Size() const;
  ZqPoint PixelSize() const { return {static_cast<int32_t>(width_), static_cast<int32_t>(height_)}; }
  ZqPoint FrameSize() const;
  uint32_t FrameCount() const { return rows_ * columns_; }
  uint32_t Rows() const { return rows_; }
  uint32_t Columns() const { return columns_; }
  bool HasAlpha() const { return hasAlpha_; }
  bool IsOpaque() const { return !hasAlpha_; }
  bool IsHiRes() const { return hiRes_; }
  void SetHiRes(bool hiRes) { hiRes_ = hiRes; }

  // Straight pixels, width words a row.
  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  // The premultiplied copy drawing reads.
  cairo_surface_t* Surface() const { return surface_; }

 private:
  ZqImage() = default;
  ~ZqImage();
  static ZqImage* Make(std::vector<uint32_t> pixels, uint32_t width, uint32_t height, bool hasAlpha,
                       uint32_t rows, uint32_t columns);

  uint32_t id_ = 0;
  std::vector<uint32_t> pixels_;
  cairo_surface_t* surface_ = nullptr;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t rows_ = 1;
  uint32_t columns_ = 1;
  bool hasAlpha_ = false;
  std::atomic<int32_t> refCount_{1};
  bool hiRes_ = false;
};
