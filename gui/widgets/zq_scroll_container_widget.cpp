// The scroll container's construction and release, its settings, the
// bars' visibility and metrics, the viewport and the content size.
#include "gui/widgets/zq_scroll_container_widget.h"

#include <algorithm>
#include <utility>

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/widgets/zq_scroll_bar_pair.h"
#include "gui/widgets/zq_scroll_codes.h"

namespace {

constexpr int32_t kBarThickness = 16;
const ZqColor kThumbGrey(128, 128, 128);
const ZqColor kBlack(0, 0, 0);

// A tiled fill shows through where its image has alpha or is missing;
// gradients count as opaque.
bool FillIsOpaque(const ZqFill& fill) {
  // Only a solid colour with full alpha passes: an alpha of 254 already fails. A tiled fill
  // without an image counts as see-through too, and the null test keeps HasAlpha from being called
  // on it.
  switch (fill.kind) {
    case kZqFillSolid:
      return fill.colors[0].a == 255;
    case kZqFillTiled:
      return fill.Image() && !fill.Image()->HasAlpha();
    default:
      return true;
  }
}

}  // namespace

void ZqScrollContainerWidget::Register() { ZqSetScrollContainerCreator(&Create); }

// Returns null for a null content and for one that already has a container, so a widget is never
// wrapped twice. contentSize is a copy here, so the raising of zeros to 1 in the constructor does
// not reach the caller.
ZqScrollContainerBase* ZqScrollContainerWidget::Create(ZqWidget* content, ZqPoint contentSize, uint32_t flags) {
  if (!content || content->GetScrollContainer()) return nullptr;
  return new ZqScrollContainerWidget(content, contentSize, (flags & kZqScrollFitWidth) != 0);
}

// The steps depend on each other: the container takes the content's place, strips and resizes it,
// adopts and links it, builds both bars, and only then applies the border and measures.
// UpdateScrollBars does nothing until the content is a child and both bars exist.
ZqScrollContainerWidget::ZqScrollContainerWidget(ZqWidget* content, ZqPoint& contentSize, bool fitWidth)
    : ZqScrollContainerBase(kZqIdScrollContainer, content->GetBounds(), kBlack, nullptr),
      content_(content),
      fitWidth_(fitWidth ? 1 : 0) {
  scrollAnimationTime = 1000;
  SetFlags(kZqFlagTakesWheel | kZqFlagTimerTicks, true, false);
  SetFlags(kZqFlagPressGestures | kZqFlagOtherGestures, true, false);
  // With a parent the container is swapped in for the content. Without one there is nothing to
  // swap, so the layout values are copied over instead.
  if (ZqWidget* parent = content->GetParent()) {
    parent->ReplaceChild(content, this, false);
  } else {
    CopyLayoutFrom(content);
  }
  // Cleared only after the container has taken over the layout. From here on the content is placed
  // by scrolling and must not be bound to margins as well.
  content->ClearLayout();

  if (contentSize.x == 0) contentSize.x = 1;
  if (contentSize.y == 0) contentSize.y = 1;
  // Everything the content is given before the link goes to itself, not
  // to this container.
  const ZqColor border = content->GetBorderColor();
  const int32_t borderWidth = content->GetBorderWidth();
  // Kept as a copy because the next step may overwrite the content's fill, while the container's
  // own background is still chosen from the earlier one further down.
  const ZqFill fill = content->GetFill();
  if (!FillIsOpaque(fill)) content->SetFill(ZqFill(kBlack), false);
  // The frame moves from the content to the container, otherwise it would scroll along with the
  // content. The saved colour and width are applied to the container once the bars exist.
  content->SetBorderWidth(0, false);
  content->SetBorderColor(ZqColor(0, 0, 0, 0), false);
  content->SetCornerRadius(0, false);
  content->MoveResize(ZqRect(0, 0, contentSize.x, contentSize.y), false);
  AddChild(content, false);
  content->SetScrollContainer(this);
  // Asked once linked: the root makes a scrolled layer, which follows the
  // content's place, only for a content inside its container.
  if (content->WantsScrollLayer()) content->SetFlags(kZqFlagOwnsBackingLayer, true, false);

  vBar_ = new ZqScrollWidget(kZqIdVScrollBar, ZqRect(0, 0, kBarThickness, 1), true, kThumbGrey, kBlack, false, true,
                             -1);
  vBar_->SetLayoutValue(ZqLayout::kTopMargin, 0, false);
  vBar_->SetLayoutValue(ZqLayout::kBottomMargin, 0, false);
  vBar_->SetLayoutValue(ZqLayout::kRightMargin, 0, false);
  AddChild(vBar_, false);
  hBar_ = new ZqScrollWidget(kZqIdHScrollBar, ZqRect(0, 0, 1, kBarThickness), false, kThumbGrey, kBlack, false, true,
                             -1);
  hBar_->SetLayoutValue(ZqLayout::kLeftMargin, 0, false);
  // The horizontal bar stops one bar thickness short of the right edge, which leaves the corner to
  // the vertical bar.
  hBar_->SetLayoutValue(ZqLayout::kRightMargin, kBarThickness, false);
  hBar_->SetLayoutValue(ZqLayout::kBottomMargin, 0, false);
  AddChild(hBar_, false);

  // Both setters are this class's overrides, which measure the bars and place the content again,
  // so they cannot move above the creation of the bars.
  SetBorderColor(border, false);
  SetBorderWidth(borderWidth, false);
  // Only an opaque solid colour is shared with the container. A gradient, for example, stays on
  // the content while the container behind it turns black.
  fill_ = ZqFill(fill.kind == kZqFillSolid && fill.colors[0].a == 255 ? fill.colors[0] : kBlack);
  UpdateScrollBars(false);
  if (fitWidth_) {
    // The requested width is dropped. The first measuring shows where the vertical bar begins: if
    // its left edge is 284 in a borderless container 300 wide, the content becomes 284 wide. The
    // second measuring then works with that width. The minimum of 1 covers an empty viewport.
    content->MoveResize(ZqRect(0, 0, std::max(1, GetContentRect().Width()), contentSize.y), false);
    UpdateScrollBars(false);
  }
  SetScrollPosition(ZqPoint(0, 0), 0);
}

ZqScrollContainerWidget::~ZqScrollContainerWidget() {
  // A content that is still a child is unlinked before the base destructor runs, so it keeps no
  // pointer to a container that is going away.
  if (ZqWidget* content = Content()) content->SetScrollContainer(nullptr);
  content_ = nullptr;
}

ZqWidget* ZqScrollContainerWidget::Content() const {
  // A content deleted on its own has left the children; the pointer must
  // not be followed then.
  return content_ && IndexOfDirectChild(content_) >= 0 ? content_ : nullptr;
}

ZqWidgetType ZqScrollContainerWidget::GetType() const { return kZqTypeScrollContainer; }

// These values count only on an axis whose own line step is 0. The update passes the resulting
// step on to the bars.
void ZqScrollContainerWidget::SetDefaultLineSteps(int32_t h, int32_t v) {
  defaultHLineStep_ = h;
  defaultVLineStep_ = v;
  UpdateScrollBars(false);
}

void ZqScrollContainerWidget::RemoveScrollContainer() {
  ZqWidget* content = Content();
  // Cleared up front, so that UpdateScrollBars, SetBounds and UpdateContentViewport return early
  // if the calls below lead back here. It also makes a second call do nothing.
  content_ = nullptr;
  if (!content) return;
  // Unlinked first: until then the content hands these calls to us.
  content->SetScrollContainer(nullptr);
  content->SetFlags(kZqFlagOwnsBackingLayer, false, false);
  // The container's present border is handed back, so changes made to it while the content was
  // scrollable are kept.
  content->SetBorderColor(borderColor_, false);
  content->SetBorderWidth(borderWidth_, false);
  // The content must leave this container before it can take the container's place in the parent.
  DetachChild(content);
  if (ZqWidget* parent = GetDirectParent()) {
    parent->ReplaceChild(this, content, false);
  } else {
    // With no parent to swap in, the content takes over the container's layout and bounds
    // directly.
    content->CopyLayoutFrom(this);
    content->SetBounds(GetBounds(), false);
  }
}

void ZqScrollContainerWidget::CopyScrollSettings(const ZqScrollContainerBase& source) {
  // A container of another class has none of these fields, so nothing at all is copied from it.
  // Stretch, fling time and easing are not among the copied settings.
  const auto* other = dynamic_cast<const ZqScrollContainerWidget*>(&source);
  if (!other) return;
  SetBorderColor(other->GetBorderColor(), false);
  SetBorderWidth(other->GetBorderWidth(), false);
  const std::pair<ZqScrollWidget*, const ZqScrollWidget*> bars[] = {{hBar_, other->hBar_}, {vBar_, other->vBar_}};
  for (const auto& [bar, from] : bars) {
    DetachChild(bar);
    bar->CopyFrom(from, true);
    AddChild(bar, false);
  }
  hLineStep_ = other->hLineStep_;
  hPageSize_ = other->hPageSize_;
  vLineStep_ = other->vLineStep_;
  vPageSize_ = other->vPageSize_;
  defaultHLineStep_ = other->defaultHLineStep_;
  defaultVLineStep_ = other->defaultVLineStep_;
  snapOrigin_ = other->snapOrigin_;
  hSnapMode_ = other->hSnapMode_;
  vSnapMode_ = other->vSnapMode_;
  hBarMode_ = other->hBarMode_;
  vBarMode_ = other->vBarMode_;
  fitWidth_ = other->fitWidth_;
  // The border setters above already measured, but with the old modes and steps. This last pass
  // applies the copied ones.
  UpdateScrollBars(false);
}

// ---- Appearance and bounds ----

void ZqScrollContainerWidget::SetBorderColor(ZqColor color, bool redraw) {
  ZqScrollContainerBase::SetBorderColor(color, false);
  UpdateScrollBars(false);
  // The viewport's corner moves with the border, so the present position is applied again to keep
  // the same part of the content in view. Going from no border to one of 2 pixels shifts the
  // corner from (0, 0) to (2, 2).
  ScrollContentTo(GetScrollPosition(), 0, 0, true);
  if (redraw) Invalidate();
}

void ZqScrollContainerWidget::SetBorderWidth(int32_t width, bool redraw) {
  ZqScrollContainerBase::SetBorderWidth(width, false);
  UpdateScrollBars(false);
  ScrollContentTo(GetScrollPosition(), 0, 0, true);
  if (redraw) Invalidate();
}

void ZqScrollContainerWidget::Draw(ZqDrawContext& context, const ZqRect& clip) { DrawBackground(context, true, clip); }

int32_t ZqScrollContainerWidget::Border() const { return HasBorder() ? borderWidth_ : 0; }

// Reads the bars' placed edges rather than their thickness, so it is right only after
// ZqPlaceBarPair has run. Example: 100 wide with a border of 1 gives 1 to 99, and a visible
// vertical bar whose left edge is 84 cuts that to 1 to 84, a width of 83. The bars are tested for
// null because they are created late in the constructor.
ZqRect ZqScrollContainerWidget::GetContentRect() const {
  ZqRect r = GetSizeRect();
  const int32_t b = Border();
  r.Inset(b, b);
  if (vBar_ && vBar_->IsVisibleInTree(false)) r.right = vBar_->GetBounds().left;
  if (hBar_ && hBar_->IsVisibleInTree(false)) r.bottom = hBar_->GetBounds().top;
  // In a container too small for its bars the rectangle collapses to empty, so width and height
  // are never negative.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

int32_t ZqScrollContainerWidget::ViewWidth() const { return GetContentRect().Width(); }

int32_t ZqScrollContainerWidget::ViewHeight() const { return GetContentRect().Height(); }

void ZqScrollContainerWidget::SetBounds(const ZqRect& rect, bool redraw) {
  ZqScrollContainerBase::SetBounds(rect, false);
  ZqWidget* content = Content();
  // The container's own bounds are already set by then. Without bars or a live content there is
  // nothing further to arrange.
  if (!hBar_ || !vBar_ || !content) return;
  if (!fitWidth_) {
    UpdateScrollBars(redraw);
    return;
  }
  // The fitted case measures, fits the content to the resulting viewport and measures again, since
  // the new width can change which bars are needed. It also scrolls back to the start, and the
  // content hears of the resize only if its width really changed.
  const int32_t oldWidth = content->GetBounds().Width();
  UpdateScrollBars(false);
  FitContentWidth();
  UpdateScrollBars(redraw);
  SetScrollPosition(ZqPoint(0, 0), 0);
  if (content->GetBounds().Width() != oldWidth) content->OnContentResized(content->GetBounds().Size());
}

void ZqScrollContainerWidget::FitContentWidth() {
  // The content is used without a null test, so call this only after checking it, as SetBounds
  // does.
  ZqWidget* content = Content();
  const ZqRect r = content->GetBounds();
  content->MoveResize(ZqRect(r.left, r.top, r.left + std::max(1, ViewWidth()), r.bottom), false);
}

// ---- Bars ----

void ZqScrollContainerWidget::UpdateScrollBars(bool redraw) {
  ZqWidget* content = Content();
  if (!hBar_ || !vBar_ || !content) return;
  const int32_t W = GetBounds().Width();
  const int32_t H = GetBounds().Height();
  const int32_t cw = content->GetBounds().Width();
  const int32_t ch = content->GetBounds().Height();
  const bool border = HasBorder();
  const int32_t b = Border();
  // Where both have a border the two lines coincide.
  const int32_t vBarTake = vBar_->GetBounds().Width() - (border && vBar_->HasBorder() ? b : 0);
  // With a border of 1 on both container and bar, a bar 16 high costs the viewport 15 pixels;
  // otherwise it costs the full 16.
  const int32_t hBarTake = hBar_->GetBounds().Height() - (border && hBar_->HasBorder() ? b : 0);

  // vw and vh are worked out before any bar is touched, because each bar takes room from the other
  // axis. The counted flags keep a bar's thickness from being subtracted twice.
  int32_t vw = W - 2 * b;
  bool vCounted = false;
  if (vBarMode_ == kBarAlways) {
    vw -= vBarTake;
    vCounted = true;
  }
  int32_t vh = H - 2 * b;
  bool hCounted = false;
  if (!fitWidth_ && (hBarMode_ == kBarAlways || (hBarMode_ == kBarAutoHide && vw < cw))) {
    vh -= hBarTake;
    hCounted = true;
  }
  // The width fits but the height does not, so an auto-hiding vertical bar appears and narrows the
  // view, which may make the width overflow in turn.
  if (vw >= cw && vh < ch && vBarMode_ == kBarAutoHide) {
    vw = W - 2 * b - vBarTake;
    vCounted = true;
  }
  // Settles that knock-on effect. Example: a borderless 100 by 100 container, auto-hiding 16 pixel
  // bars, content 90 by 150. The height overflows, so vw drops to 84; now 84 < 90, so the
  // horizontal bar is needed too and vh drops to 84.
  if (vw < cw && vh < ch) {
    if (!vCounted && vBarMode_ != kBarNone) vw -= vBarTake;
    if (!hCounted && hBarMode_ != kBarNone) vh -= hBarTake;
  }

  // Raised while metrics and visibility change, so that bar changes made here can be told from
  // those made by the user.
  updatingBars_ = 1;
  // Depends on size alone, not on the bar mode: with kBarNone the axis stays scrollable and the
  // hidden bar still gets real metrics. A content exactly as wide as the view does not scroll.
  hScrollable_ = vw < cw ? 1 : 0;
  if (hScrollable_) {
    // The bar's present value is passed back in, so measuring again does not reset the position. A
    // page size of 0 stands for the whole view width.
    hBar_->SetMetrics(vw, cw, GetHLineStep(), hPageSize_ != 0 ? hPageSize_ : vw, hBar_->GetValue());
    hBar_->SetVisible(hBarMode_ != kBarNone, false);
  } else {
    // An axis that fits has its metrics and value zeroed, and its bar remains visible only in
    // kBarAlways mode.
    hBar_->SetMetrics(0, 0, 0, 0, 0);
    hBar_->SetVisible(hBarMode_ == kBarAlways, false);
  }
  vScrollable_ = vh < ch ? 1 : 0;
  if (vScrollable_) {
    vBar_->SetMetrics(vh, ch, GetVLineStep(), vPageSize_ != 0 ? vPageSize_ : vh, vBar_->GetValue());
    vBar_->SetVisible(vBarMode_ != kBarNone, false);
  } else {
    vBar_->SetMetrics(0, 0, 0, 0, 0);
    vBar_->SetVisible(vBarMode_ == kBarAlways, false);
  }
  updatingBars_ = 0;

  // The bars are placed after their visibility is settled and before the viewport is refreshed,
  // since GetContentRect reads both.
  ZqPlaceBarPair(hBar_, vBar_, border, b, W);
  UpdateContentViewport(0, 0);
  if (redraw) Invalidate();
}

void ZqScrollContainerWidget::UpdateContentViewport(float subPixelX, float subPixelY) {
  ZqWidget* content = Content();
  if (!content) return;
  ZqRect view = GetContentRect();
  // Converts the viewport to the content's own coordinates. A view of (0, 0, 200, 100) over a
  // content at (-50, -30) becomes (50, 30, 250, 130).
  view.Offset(-content->GetBounds().left, -content->GetBounds().top);
  content->SetViewportRect(view);
  if (ZqBackingLayer* layer = content->GetBackingLayer()) {
    layer->SetRect(content->GetViewportRect(), subPixelX, subPixelY);
  }
}

// ---- Settings ----

void ZqScrollContainerWidget::SetContentSize(ZqPoint& size, bool redraw) {
  ZqWidget* content = Content();
  if (!content) return;
  const ZqPoint before = content->GetBounds().Size();
  if (size.x == 0) size.x = 1;
  if (size.y == 0) size.y = 1;
  const ZqRect r = content->GetBounds();
  if (fitWidth_) {
    // Narrowed to one pixel, so the old width cannot count as overflow while the view is measured.
    // The caller's size.x is then replaced by the view width.
    content->MoveResize(ZqRect(r.left, r.top, r.left + 1, r.bottom), false);
    UpdateScrollBars(false);
    size.x = std::max(1, ViewWidth());
  }
  auto place = [&]() {
    // Captures size by reference, so the second call uses the enlarged values, while r still
    // supplies the original corner.
    content->MoveResize(ZqRect(r.left, r.top, r.left + size.x, r.top + size.y), false);
    UpdateScrollBars(redraw);
  };
  place();
  bool grew = false;
  const ZqRect view = GetContentRect();
  // The content is enlarged to fill at least the viewport: 120 by 400 in a view of 200 by 150
  // becomes 200 by 400. The result is written back to the caller through size.
  if (static_cast<uint32_t>(view.Height()) > static_cast<uint32_t>(size.y)) {
    size.y = std::max(1, view.Height());
    grew = true;
  }
  if (static_cast<uint32_t>(view.Width()) > static_cast<uint32_t>(size.x)) {
    size.x = std::max(1, view.Width());
    grew = true;
  }
  if (grew) place();
  SetScrollPosition(ZqPoint(0, 0), 0);
  // Sent last, when size, bars and position are final, and only if the size differs from the one
  // on entry.
  if (content->GetBounds().Size() != before) content->OnContentResized(content->GetBounds().Size());
}

// Only stored: the content does not move until a later scroll snaps.
void ZqScrollContainerWidget::SetSnapOrigin(int32_t x, int32_t y) { snapOrigin_ = ZqPoint(x, y); }

void ZqScrollContainerWidget::SetScrollStretch(int32_t x, int32_t y) {
  stretchX_ = x;
  stretchY_ = y;
}

void ZqScrollContainerWidget::SetFlingTime(int32_t milliseconds) { flingTime_ = static_cast<uint32_t>(milliseconds); }

void ZqScrollContainerWidget::SetScrollEasing(int32_t curve) { easing_ = ZqEasingFunction(curve); }

ZqScrollWidget* ZqScrollContainerWidget::GetHScrollBar() const { return hBar_; }

ZqScrollWidget* ZqScrollContainerWidget::GetVScrollBar() const { return vBar_; }

void ZqScrollContainerWidget::SetHScrollBarMode(int32_t mode, bool redraw) {
  if (hBarMode_ == mode) return;
  hBarMode_ = mode;
  UpdateScrollBars(redraw);
}

int32_t ZqScrollContainerWidget::GetHScrollBarMode() const { return hBarMode_; }

void ZqScrollContainerWidget::SetVScrollBarMode(int32_t mode, bool redraw) {
  if (vBarMode_ == mode) return;
  vBarMode_ = mode;
  UpdateScrollBars(redraw);
}

int32_t ZqScrollContainerWidget::GetVScrollBarMode() const { return vBarMode_; }

void ZqScrollContainerWidget::SetHScrollStep(int32_t lineStep, int32_t pageSize, int32_t snapMode, bool redraw) {
  // Zero for the step or the page means no value of its own: the step falls back to the default
  // one and the page to the view width.
  hLineStep_ = lineStep;
  hPageSize_ = pageSize;
  hSnapMode_ = snapMode;
  UpdateScrollBars(redraw);
}

void ZqScrollContainerWidget::SetVScrollStep(int32_t lineStep, int32_t pageSize, int32_t snapMode, bool redraw) {
  vLineStep_ = lineStep;
  vPageSize_ = pageSize;
  vSnapMode_ = snapMode;
  UpdateScrollBars(redraw);
}

// Changes the default, not the step given to SetHScrollStep. With a step of 20 set there, a 5 set
// here is stored but GetHLineStep still returns 20.
void ZqScrollContainerWidget::SetHLineStep(int32_t step, bool redraw) {
  if (defaultHLineStep_ == step) return;
  defaultHLineStep_ = step;
  UpdateScrollBars(redraw);
}

void ZqScrollContainerWidget::SetVLineStep(int32_t step, bool redraw) {
  if (defaultVLineStep_ == step) return;
  defaultVLineStep_ = step;
  UpdateScrollBars(redraw);
}

int32_t ZqScrollContainerWidget::GetHLineStep() const { return hLineStep_ != 0 ? hLineStep_ : defaultHLineStep_; }

int32_t ZqScrollContainerWidget::GetVLineStep() const { return vLineStep_ != 0 ? vLineStep_ : defaultVLineStep_; }

// Never returns 0: an empty viewport yields 1, so callers can divide by the result.
int32_t ZqScrollContainerWidget::GetHPageSize() const {
  if (hPageSize_ != 0) return hPageSize_;
  const int32_t w = ViewWidth();
  return w != 0 ? w : 1;
}

int32_t ZqScrollContainerWidget::GetVPageSize() const {
  if (vPageSize_ != 0) return vPageSize_;
  const int32_t h = ViewHeight();
  return h != 0 ? h : 1;
}
