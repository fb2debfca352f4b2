// ZqBackingLayer: an off-screen store of a widget subtree's pixels. The
// root's base layer holds the tree of layers; the root widget, each UI
// overlay and each widget that asks for one (kZqFlagOwnsBackingLayer) own a
// layer. The layer rect is the part of the widget's content that is kept;
// its size is the tile size: the widget's content is cut into a grid of such
// tiles, and the layer keeps a surface for each of the (at most 2 x 2) tiles
// under its rect. Surfaces no longer under the rect wait in a spare list
// and are reused first, so that a scrolled layer moving over its grid
// allocates nothing once its tiles exist.
//
// Invalidations land in the surfaces' dirty lists; RedrawInvalid repaints
// them and Present copies the pending surfaces into the window's draw
// context with the layer's opacity and sub-pixel offset.
//
// The layer owns its surfaces; its widget, parent and children are not
// owned. UI thread only.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_array.h"
#include "gui/toolkit/draw/zq_point.h"
#include "gui/toolkit/draw/zq_rect.h"

class ZqBackingPainter;
class ZqBackingSurface;
class ZqDrawContext;
class ZqWidget;

enum ZqBackingLayerKind : int32_t {
  kZqLayerBase = 0,      // the root's base layer: no widget and no surfaces, only child layers
  kZqLayerRoot = 1,      // the root widget's layer
  kZqLayerOverlay = 2,   // a UI overlay layer
  kZqLayerScrolled = 3,  // the layer of a widget wrapped in a scroll container
  kZqLayerWidget = 4,    // the layer of any other widget, at an origin of its own
};

class ZqBackingLayer {
 public:
  // Cairo makes no larger image surface; layer rects are viewport-sized,
  // so a longer side only ever reaches past what is visible.
  static constexpr int32_t kMaxSide = 16384;

  // rect: the part of the widget's content to keep; sides above kMaxSide
  // are cut to it. Opacity 255, offsets 0, no surfaces yet.
  ZqBackingLayer(int32_t kind, ZqWidget* widget, const ZqRect& rect);
  ZqBackingLayer(const ZqBackingLayer&) = delete;
  ZqBackingLayer& operator=(const ZqBackingLayer&) = delete;

  // ---- Virtual operations, in their order ----

  // Deletes every surface, mapped and spare. The children are not deleted;
  // they and the parent are unlinked, so that none keeps pointing here.
  virtual ~ZqBackingLayer();
  // Ensures the tiles, gives every surface the present-pending flag, then
  // flushes every child layer.
  virtual void Flush(bool pending);
  // Follows the widget's visibility; nothing here.
  virtual void SyncVisibility();
  // Moves or resizes the layer rect (normalised; an empty side becomes 1;
  // sides above kMaxSide are cut) and sets the sub-pixel offsets (each
  // clamped to -1..1). A move within the same tiles only presents again; a
  // move onto other tiles remaps the surfaces; a new size rebuilds them.
  virtual void SetRect(const ZqRect& rect, float offsetX, float offsetY);
  // The window position of a kind-4 layer, with the offsets; presents again.
  virtual void SetOrigin(ZqPoint origin, float offsetX, float offsetY);
  // A new surface for tile (in the widget's content coordinates); none here.
  virtual ZqBackingSurface* CreateSurface(ZqWidget* widget, const ZqRect& tile);

 protected:
  // After the layer was added to a parent.
  virtual void OnAddedToParent();
  // On each child as the children are removed.
  virtual void OnChildRemoved();
  // After UpdateTiles mapped the tiles.
  virtual void OnTilesRebuilt();

 public:
  // ---- Tiles and surfaces ----

  // Maps the tiles under rect (whose size is the tile size) to surfaces:
  // surfaces of tiles still listed stay, the others move to the spare list,
  // and tiles without one take a spare or a new one. Every listed surface
  // is made pending; one new to its tile is also invalidated whole.
  void UpdateTiles(const ZqRect& rect);
  // UpdateTiles with the layer rect, for a layer other than the base one
  // that has no surfaces yet and a rect that is not empty.
  void EnsureTiles();
  void ReleaseSurfaces();
  // New surfaces for the layer rect, all presented again.
  void Rebuild();
  // The mapped surfaces in tile order.
  int32_t GetSurfaceCount() const { return tileCount_; }
  ZqBackingSurface* GetSurface(int32_t index) const;
  int64_t GetTileIndex(int32_t index) const;
  int32_t GetSpareCount() const { return spares_.Count(); }

  // ---- The tree of layers ----

  // Null, this layer and a present child are ignored. The child is flushed
  // (pending) when any surface here is pending, then told it was added.
  void AddChild(ZqBackingLayer* child);
  // Unlinks the whole tree below this layer: each child is told, loses its
  // parent and has its own children removed.
  void RemoveAllChildren();
  ZqBackingLayer* GetChild(int32_t index) const;
  int32_t GetChildCount() const { return children_.Count(); }
  ZqBackingLayer* GetParent() const { return parent_; }
  // The first layer of kind 1 among the descendants, depth first.
  ZqBackingLayer* FindRootLayer() const;

  // ---- Drawing ----

  // rect in the widget's content coordinates; null: the whole widget. Each
  // surface keeps its own part.
  void Invalidate(const ZqRect* rect);
  // Repaints the dirty rectangles of every surface, then of every child
  // layer, recursively.
  void RedrawInvalid();
  // Copies the pending surfaces into target (window coordinates), clipped
  // to the layer's window area; a sub-pixel offset gives up the column or
  // row that would show only half a pixel. Answers that area, or an empty
  // rectangle when nothing was presented.
  ZqRect Present(ZqDrawContext& target);
  bool IsPending() const;
  // Whether the layer hides what lies under it: always for the root's and
  // scrolled layers; overlays and widget layers only at full opacity over
  // an opaque widget.
  bool IsOpaque() const;
  void SetOpacity(uint8_t opacity);
  uint8_t GetOpacity() const { return opacity_; }
  void SetMode(uint8_t mode);
  uint8_t GetMode() const { return mode_; }
  // Only for a layer of exactly one surface: that surface's context; null
  // otherwise.
  ZqDrawContext* BeginDraw();
  void EndDraw();
  bool OwnsDrawContext(const ZqDrawContext* context) const;

  // ---- Fields ----

  int32_t GetKind() const { return kind_; }
  ZqWidget* GetWidget() const { return widget_; }
  const ZqRect& GetRect() const { return rect_; }
  ZqPoint GetOrigin() const { return origin_; }
  void SetWindowRect(const ZqRect& rect) { windowRect_ = rect; }
  const ZqRect& GetWindowRect() const { return windowRect_; }
  float GetOffsetX() const { return offsetX_; }
  float GetOffsetY() const { return offsetY_; }
  // Never null: the default painter unless one was given (null gives the
  // default back).
  ZqBackingPainter& GetPainter() const;
  void SetPainter(ZqBackingPainter* painter) { painter_ = painter; }

 private:
  struct Tile {
    int64_t index = -1;
    ZqBackingSurface* surface = nullptr;
  };

  void SetOffsets(float offsetX, float offsetY);

  int32_t kind_;
  ZqWidget* widget_;
  ZqRect rect_;
  ZqPoint origin_;
  ZqRect windowRect_;
  uint8_t opacity_ = 255;
  uint8_t mode_ = 0;
  float offsetX_ = 0;
  float offsetY_ = 0;
  ZqBackingLayer* parent_ = nullptr;
  ZqArray<ZqBackingLayer*> children_;
  // The mapped surfaces by tile index, in index order: a rect the size of a
  // tile lies over at most 2 x 2 tiles.
  Tile tiles_[4];
  int32_t tileCount_ = 0;
  ZqArray<ZqBackingSurface*> spares_;
  ZqBackingPainter* painter_ = nullptr;
};
