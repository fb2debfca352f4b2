// The layer's tree, drawing and presenting; the tile grid is in
// zq_backing_layer_tiles.cpp.
#include "gui/toolkit/core/zq_backing_layer.h"

#include <algorithm>

#include "gui/toolkit/core/zq_backing_painter.h"
#include "gui/toolkit/core/zq_backing_surface.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/draw/zq_draw_context.h"

namespace {

// The bound of one pixel either way matches Present, which gives up a single column or row per
// axis: 2.5 becomes 1, -0.25 stays.
float ClampOffset(float offset) {
  // NaN counts as no offset.
  if (!(offset == offset)) return 0.0f;
  // Comparisons with NaN are false, so a clamp cannot be relied on to replace it; the test above
  // has to come first.
  return std::clamp(offset, -1.0f, 1.0f);
}

}  // namespace

ZqBackingLayer::~ZqBackingLayer() {
  // A derived class that released its surfaces in its own destructor leaves the lists empty, and
  // this call then does nothing.
  ReleaseSurfaces();
  if (parent_) {
    const int32_t index = parent_->children_.IndexOf(this);
    if (index >= 0) parent_->children_.RemoveAt(index);
    parent_ = nullptr;
  }
  for (ZqBackingLayer* child : children_) {
    if (child->parent_ == this) child->parent_ = nullptr;
  }
}

void ZqBackingLayer::Flush(bool pending) {
  // Tiles mapped here come out pending, so the loop has to follow: Flush(false) clears the flag on
  // new tiles too.
  EnsureTiles();
  for (int32_t i = 0; i < tileCount_; ++i) tiles_[i].surface->SetPending(pending ? 1 : 0);
  for (ZqBackingLayer* child : children_) child->Flush(pending);
}

void ZqBackingLayer::SyncVisibility() {}

void ZqBackingLayer::SetOrigin(ZqPoint origin, float offsetX, float offsetY) {
  SetOffsets(offsetX, offsetY);
  origin_ = origin;
  Flush(true);
}

ZqBackingSurface* ZqBackingLayer::CreateSurface(ZqWidget*, const ZqRect&) { return nullptr; }

void ZqBackingLayer::OnAddedToParent() {}

void ZqBackingLayer::OnChildRemoved() {}

void ZqBackingLayer::OnTilesRebuilt() {}

void ZqBackingLayer::SetOffsets(float offsetX, float offsetY) {
  offsetX_ = ClampOffset(offsetX);
  offsetY_ = ClampOffset(offsetY);
}

void ZqBackingLayer::AddChild(ZqBackingLayer* child) {
  if (!child || child == this || children_.IndexOf(child) >= 0) return;
  // A layer linked elsewhere leaves that parent first, so that no parent
  // keeps a child that points at another.
  if (child->parent_) {
    const int32_t index = child->parent_->children_.IndexOf(child);
    if (index >= 0) child->parent_->children_.RemoveAt(index);
  }
  children_.Add(child);
  child->parent_ = this;
  // IsPending looks at this layer's own tiles only. A base layer has none, so a child added to it
  // is not flushed here.
  if (IsPending()) child->Flush(true);
  child->OnAddedToParent();
}

void ZqBackingLayer::RemoveAllChildren() {
  for (ZqBackingLayer* child : children_) {
    // Called while the parent link still stands, so an override can still reach GetParent.
    child->OnChildRemoved();
    child->parent_ = nullptr;
    child->RemoveAllChildren();
  }
  children_.Clear();
}

ZqBackingLayer* ZqBackingLayer::GetChild(int32_t index) const {
  return index >= 0 && index < children_.Count() ? children_[index] : nullptr;
}

ZqBackingLayer* ZqBackingLayer::FindRootLayer() const {
  for (ZqBackingLayer* child : children_) {
    if (child->kind_ == kZqLayerRoot) return child;
    if (ZqBackingLayer* found = child->FindRootLayer()) return found;
  }
  return nullptr;
}

// Tiles are not mapped here. Nothing is lost by that, since UpdateTiles invalidates each newly
// mapped surface whole.
void ZqBackingLayer::Invalidate(const ZqRect* rect) {
  ZqRect area;
  if (rect) {
    area = *rect;
  } else if (widget_) {
    area = widget_->GetSizeRect();
  }
  if (area.IsEmpty()) return;
  for (int32_t i = 0; i < tileCount_; ++i) tiles_[i].surface->Invalidate(&area);
}

void ZqBackingLayer::RedrawInvalid() {
  for (int32_t i = 0; i < tileCount_; ++i) tiles_[i].surface->RedrawInvalid();
  for (ZqBackingLayer* child : children_) child->RedrawInvalid();
}

// Presents this layer's own tiles, not its children's. With the widget at (10, 20) in the root and
// a 300 x 200 rect at (0, 0), the area is 10, 20, 310, 220; an offsetX of -0.25 makes its right
// side 309, one of 0.5 its left side 11.
ZqRect ZqBackingLayer::Present(ZqDrawContext& target) {
  EnsureTiles();
  if (tileCount_ == 0) return ZqRect();
  ZqRect area;
  if (kind_ == kZqLayerWidget) {
    area = windowRect_;
  } else {
    area = rect_;
    if (widget_) area.Offset(widget_->GetOriginInRoot());
  }
  // Content moved by a fraction of a pixel leaves a column (or row) at one
  // edge half covered: it is not presented.
  if (offsetX_ < 0) --area.right;
  if (offsetX_ > 0) ++area.left;
  if (offsetY_ < 0) --area.bottom;
  if (offsetY_ > 0) ++area.top;

  bool presented = false;
  target.PushClipRect(area);
  for (int32_t i = 0; i < tileCount_; ++i) {
    if (tiles_[i].surface->Present(target, offsetX_, offsetY_, opacity_)) presented = true;
  }
  target.PopState();
  // One presented tile is enough to answer the whole area, not just that tile's part.
  return presented ? area : ZqRect();
}

bool ZqBackingLayer::IsPending() const {
  for (int32_t i = 0; i < tileCount_; ++i) {
    if (tiles_[i].surface->IsPending()) return true;
  }
  return false;
}

bool ZqBackingLayer::IsOpaque() const {
  // The base layer counts as opaque here too. An overlay or widget layer without a widget does
  // not.
  if (kind_ != kZqLayerOverlay && kind_ != kZqLayerWidget) return true;
  return opacity_ == 255 && widget_ && widget_->IsOpaque();
}

void ZqBackingLayer::SetOpacity(uint8_t opacity) {
  opacity_ = opacity;
  // Opacity is applied as Present copies, so mapped tiles need only be presented again, not
  // repainted.
  Flush(true);
}

void ZqBackingLayer::SetMode(uint8_t mode) {
  // Kept so that UpdateTiles can hand it to surfaces mapped later; setting it makes nothing
  // pending.
  mode_ = mode;
  for (int32_t i = 0; i < tileCount_; ++i) tiles_[i].surface->SetMode(mode);
}

// EndDraw repeats the count test, so the tiles must not be remapped between the two calls. Before
// any tile is mapped the answer is null.
ZqDrawContext* ZqBackingLayer::BeginDraw() { return tileCount_ == 1 ? tiles_[0].surface->BeginDraw() : nullptr; }

void ZqBackingLayer::EndDraw() {
  if (tileCount_ == 1) tiles_[0].surface->EndDraw();
}

bool ZqBackingLayer::OwnsDrawContext(const ZqDrawContext* context) const {
  for (int32_t i = 0; i < tileCount_; ++i) {
    if (tiles_[i].surface->OwnsContext(context)) return true;
  }
  return false;
}

ZqBackingPainter& ZqBackingLayer::GetPainter() const { return painter_ ? *painter_ : ZqBackingPainter::Default(); }
