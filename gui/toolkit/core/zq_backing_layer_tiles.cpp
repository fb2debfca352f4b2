// The layer's tile grid: which surfaces stand for which tiles as the layer
// rect moves and changes size.
#include <algorithm>
#include <limits>

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_backing_surface.h"
#include "gui/toolkit/core/zq_widget.h"

namespace {

// The tiles under a rectangle the size of one tile, in 64-bit arithmetic:
// widget sizes times tile counts may exceed int32.
struct TileSpan {
  int64_t width = 0;
  int64_t height = 0;
  int64_t firstRow = 0;
  int64_t lastRow = 0;
  int64_t firstColumn = 0;
  int64_t lastColumn = 0;
  int64_t columns = 0;

  friend bool operator==(const TileSpan&, const TileSpan&) = default;

  int64_t Index(int64_t row, int64_t column) const { return row * columns + column; }
};

// A zero size puts everything in tile 0.
int64_t Divide(int64_t value, int64_t size) { return size == 0 ? 0 : value / size; }

int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// first..last, both at least 0 and at most one apart: a rectangle the size
// of a tile lies over at most two tiles each way. Content left of or above
// the widget's origin belongs to no tile of its own.
void Range(int64_t from, int64_t to, int64_t size, int64_t* first, int64_t* last) {
  *first = std::max<int64_t>(0, Divide(from, size));
  *last = std::clamp<int64_t>(Divide(to - 1, size), *first, *first + 1);
}

TileSpan ComputeSpan(const ZqRect& rect, const ZqWidget* widget) {
  TileSpan span;
  span.width = std::max<int64_t>(0, int64_t{rect.right} - rect.left);
  span.height = std::max<int64_t>(0, int64_t{rect.bottom} - rect.top);
  Range(rect.top, rect.bottom, span.height, &span.firstRow, &span.lastRow);
  Range(rect.left, rect.right, span.width, &span.firstColumn, &span.lastColumn);
  const int64_t widgetWidth = widget ? widget->GetSizeRect().Width() : 0;
  span.columns = span.width == 0 ? 0 : (widgetWidth + span.width - 1) / span.width;
  // A rect reaching past the widget's right edge would otherwise give a
  // tile the index of the first tile of the next row.
  span.columns = std::max(span.columns, span.lastColumn + 1);
  return span;
}

ZqRect TileRect(const TileSpan& span, int64_t row, int64_t column) {
  const int64_t left = column * span.width;
  const int64_t top = row * span.height;
  return ZqRect(Saturate(left), Saturate(top), Saturate(left + span.width), Saturate(top + span.height));
}

// Sides above the largest surface are cut.
ZqRect LimitSides(const ZqRect& rect) {
  ZqRect limited = rect;
  if (int64_t{limited.right} - limited.left > ZqBackingLayer::kMaxSide) {
    limited.right = limited.left + ZqBackingLayer::kMaxSide;
  }
  if (int64_t{limited.bottom} - limited.top > ZqBackingLayer::kMaxSide) {
    limited.bottom = limited.top + ZqBackingLayer::kMaxSide;
  }
  return limited;
}

}  // namespace

ZqBackingLayer::ZqBackingLayer(int32_t kind, ZqWidget* widget, const ZqRect& rect)
    : kind_(kind), widget_(widget), rect_(LimitSides(rect)) {}

void ZqBackingLayer::UpdateTiles(const ZqRect& rect) {
  if (kind_ == kZqLayerBase || !widget_) return;
  const TileSpan span = ComputeSpan(LimitSides(rect), widget_);

  struct Listed {
    int64_t index;
    ZqRect rect;
    ZqBackingSurface* surface;
    bool fresh;
  };
  Listed listed[4];
  int32_t count = 0;
  for (int64_t row = span.firstRow; row <= span.lastRow; ++row) {
    for (int64_t column = span.firstColumn; column <= span.lastColumn; ++column) {
      listed[count++] = {span.Index(row, column), TileRect(span, row, column), nullptr, false};
    }
  }

  // Surfaces of listed tiles stay; the others wait as spares.
  for (int32_t i = 0; i < tileCount_; ++i) {
    Listed* match = std::find_if(listed, listed + count, [&](const Listed& l) { return l.index == tiles_[i].index; });
    if (match != listed + count) {
      match->surface = tiles_[i].surface;
    } else {
      spares_.Add(tiles_[i].surface);
    }
    tiles_[i] = Tile();
  }
  tileCount_ = 0;

  for (int32_t i = 0; i < count; ++i) {
    Listed& tile = listed[i];
    if (!tile.surface) {
      if (!spares_.IsEmpty()) {
        tile.surface = spares_[spares_.Count() - 1];
        spares_.RemoveAt(spares_.Count() - 1);
      } else {
        tile.surface = CreateSurface(widget_, tile.rect);
      }
      tile.fresh = true;
    }
    if (!tile.surface) continue;
    tiles_[tileCount_++] = {tile.index, tile.surface};
    // A kept surface whose tile moved (the widget changed width, so the
    // grid has other columns) holds pixels of another tile.
    if (tile.surface->SetRect(tile.rect)) tile.fresh = true;
    tile.surface->SetMode(mode_);
    tile.surface->SetPending(1);
    if (tile.fresh) {
      tile.surface->ClearInvalid();
      tile.surface->Invalidate(nullptr);
    }
  }
  OnTilesRebuilt();
}

void ZqBackingLayer::EnsureTiles() {
  if (kind_ != kZqLayerBase && tileCount_ == 0 && !rect_.IsEmpty()) UpdateTiles(rect_);
}

void ZqBackingLayer::ReleaseSurfaces() {
  for (int32_t i = 0; i < tileCount_; ++i) {
    delete tiles_[i].surface;
    tiles_[i] = Tile();
  }
  tileCount_ = 0;
  for (ZqBackingSurface* spare : spares_) delete spare;
  spares_.Clear();
}

void ZqBackingLayer::Rebuild() {
  ReleaseSurfaces();
  UpdateTiles(rect_);
  Flush(true);
}

void ZqBackingLayer::SetRect(const ZqRect& rect, float offsetX, float offsetY) {
  ZqRect next;
  next.Set(rect.left, rect.top, rect.right, rect.bottom);
  if (next.right == next.left) {
    if (next.right < std::numeric_limits<int32_t>::max()) {
      ++next.right;
    } else {
      --next.left;
    }
  }
  if (next.bottom == next.top) {
    if (next.bottom < std::numeric_limits<int32_t>::max()) {
      ++next.bottom;
    } else {
      --next.top;
    }
  }
  next = LimitSides(next);
  SetOffsets(offsetX, offsetY);
  if (next == rect_) return;
  if (next.Size() == rect_.Size()) {
    if (!(ComputeSpan(next, widget_) == ComputeSpan(rect_, widget_))) UpdateTiles(next);
    for (int32_t i = 0; i < tileCount_; ++i) tiles_[i].surface->SetPending(1);
  } else {
    ReleaseSurfaces();
    UpdateTiles(next);
  }
  rect_ = next;
}

ZqBackingSurface* ZqBackingLayer::GetSurface(int32_t index) const {
  return index >= 0 && index < tileCount_ ? tiles_[index].surface : nullptr;
}

int64_t ZqBackingLayer::GetTileIndex(int32_t index) const {
  return index >= 0 && index < tileCount_ ? tiles_[index].index : -1;
}
