/*
 * Runs one overlay of the root: it shows content, moves or fades it in, and lets it go again.
 * PresentWidget works out the start and end of a transition and starts the animation, whose
 * callbacks then change the content's backing layer and leave the widget's bounds alone. The
 * callbacks share the start and end fields, so these must be complete before the animation starts.
 * The root calls Dismiss once the layer is off its stack and then clears root_, after which
 * presses here do nothing.
 */
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"

#include <algorithm>
#include <cmath>

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"

namespace {

// The outer widget is measured, so a root wrapped in a scroll container gives the container's
// size. A null root gives a default rectangle.
ZqRect RootArea(const ZqRootWidget* root) { return root ? root->GetOuterWidget()->GetBounds() : ZqRect(); }

// Offsets below a tenth of a pixel are not worth a blended edge.
float SubPixel(double remainder) { return std::abs(remainder) < 0.1 ? 0.0f : static_cast<float>(remainder); }

}  // namespace

ZqUILayerRootWidget::ZqUILayerRootWidget(ZqRootWidget* root, uint8_t alpha, ZqColor fill, bool modal,
                                         uint8_t layerFlags)
    : ZqPanelWidget(kZqIdUILayer, RootArea(root), fill),
      root_(root),
      alpha_(alpha),
      modal_(modal ? 1 : 0),
      layerFlags_(layerFlags) {
  SetFlags(kZqFlagPressGestures, false, false);
  SetFlags(kZqFlagOtherGestures, true, false);
}

ZqUILayerRootWidget::~ZqUILayerRootWidget() {
  while (GetChildCount() > 0) {
    ZqWidget* child = GetChild(0);
    // The fallback detaches a child that cannot be fetched or that RemoveChild refuses, so that
    // the loop does not stall on it.
    if (!child || !RemoveChild(child, true)) DetachChild(GetChildAt(0));
  }
}

ZqWidgetType ZqUILayerRootWidget::GetType() const { return kZqTypeUILayerRoot; }

void ZqUILayerRootWidget::OnTap(const ZqGesture&) {
  // What goes is the top of the stack, which need not be this layer. If OnMouseDown has already
  // popped this one, root_ is null and the tap does not pop a second.
  if ((layerFlags_ & kZqUILayerPopOnPress) && root_) root_->PopLayer();
}

void ZqUILayerRootWidget::OnMouseDown(ZqPoint, int32_t, uint8_t) {
  if ((layerFlags_ & kZqUILayerPopOnPress) && root_) root_->PopLayer();
}

// Null when the content has no backing layer; the start, step and stop callbacks then do nothing.
ZqBackingLayer* ZqUILayerRootWidget::ContentLayer(ZqWidgetAnimation* animation) const {
  ZqWidget* content = animation ? animation->GetWidget() : nullptr;
  return content ? content->GetBackingLayer() : nullptr;
}

void ZqUILayerRootWidget::OnAnimationStart(ZqWidgetAnimation* animation) {
  ZqBackingLayer* layer = ContentLayer(animation);
  if (!layer) return;
  // The content shows only within the window rect: a slide reveals it
  // inside its own place unless a start rectangle was given.
  layer->SetWindowRect(startRect_.IsEmpty() ? animation->GetWidget()->GetRectInRoot() : startRect_);
  layer->SetOrigin(startPoint_, 0, 0);
  layer->SetOpacity(startAlpha_);
  layer->Flush(true);
}

void ZqUILayerRootWidget::OnAnimationStep(ZqWidgetAnimation* animation, double progress) {
  ZqBackingLayer* layer = ContentLayer(animation);
  if (!layer) return;
  if (startPoint_ != endPoint_) {
    const double x = startPoint_.x + (endPoint_.x - startPoint_.x) * progress;
    const double y = startPoint_.y + (endPoint_.y - startPoint_.y) * progress;
    // Moving from x 300 to 100 at progress 0.333 gives 233.4: origin 233 with 0.4 passed on as the
    // sub-pixel part.
    const ZqPoint origin(static_cast<int32_t>(x + 0.5), static_cast<int32_t>(y + 0.5));
    // Once the rounded origin reaches the end point the fraction is dropped, so the content rests
    // on whole pixels.
    if (origin == endPoint_) {
      layer->SetOrigin(origin, 0, 0);
    } else {
      layer->SetOrigin(origin, SubPixel(x - origin.x), SubPixel(y - origin.y));
    }
  }
  if (startAlpha_ != endAlpha_) {
    // Curves that overshoot (back, elastic) would take the alpha past
    // either end; held to 0..255 it stays a fade instead of wrapping to a
    // flash.
    const double alpha = startAlpha_ + (endAlpha_ - startAlpha_) * progress;
    // Fading from 0 to 255 at progress 1.1 gives 280.5, held to 255; at -0.1 it gives -25.5, held
    // to 0. The added 0.5 rounds to nearest.
    layer->SetOpacity(static_cast<uint8_t>(std::clamp(alpha, 0.0, 255.0) + 0.5));
    layer->Flush(true);
  }
}

void ZqUILayerRootWidget::OnAnimationStop(ZqWidgetAnimation* animation) {
  ZqWidget* content = animation ? animation->GetWidget() : nullptr;
  ZqBackingLayer* layer = content ? content->GetBackingLayer() : nullptr;
  if (!layer) return;
  // The end values are set outright and do not depend on where the last step came.
  if (startPoint_ != endPoint_) layer->SetOrigin(endPoint_, 0, 0);
  if (startAlpha_ != endAlpha_) {
    layer->SetOpacity(endAlpha_);
    layer->Flush(true);
  }
  // Undoes the flag PresentWidget set; the root's next SyncBackingLayers deletes the backing layer
  // of a widget without it.
  content->SetFlags(kZqFlagOwnsBackingLayer, false, false);
  // A scrolled widget keeps the layer its container gives it.
  if (content->GetType() == kZqTypeScrollContainer) {
    if (ZqWidget* inner = content->GetInnerWidget(); inner && inner != content) {
      inner->SetFlags(kZqFlagOwnsBackingLayer, true, false);
    }
  }
  content->Invalidate();
}

void ZqUILayerRootWidget::PresentWidget(ZqWidget* content, const ZqLayerTransition& transition) {
  if (!content) return;
  if (transition.flags == 0 || transition.duration <= 0) {
    AddChild(content, true);
    return;
  }
  // For a wrapped widget the flag moves to its container, so that container and content travel as
  // one. OnAnimationStop gives it back to the inner widget.
  if (content->GetScrollContainer()) {
    content->SetFlags(kZqFlagOwnsBackingLayer, false, false);
    content = content->GetOuterWidget();
  }
  AddChild(content, false);
  content->SetFlags(kZqFlagOwnsBackingLayer, true, false);
  // A transition still running is stopped before the fields below are overwritten, since its
  // callbacks read them.
  transition_.Stop(true);
  transition_.SetTarget(content);

  // Taken after AddChild, because the origin in the root depends on the content's place in the
  // tree.
  endPoint_ = content->GetOuterOriginInRoot();
  startPoint_ = endPoint_;
  startRect_ = ZqRect();
  startAlpha_ = 255;
  endAlpha_ = 255;
  const uint8_t flags = transition.flags;
  if (flags & kZqTransitionExplicitStart) {
    startPoint_ = transition.startPoint;
    startRect_ = transition.startRect;
  } else {
    // A slide starts one content width or height away: 200 wide with its place at x 100, coming
    // from the right, starts at x 300. If opposite edges are both given, left wins over right and
    // top over bottom.
    const ZqRect& bounds = content->GetOuterWidget()->GetBounds();
    if (flags & kZqTransitionFromLeft) {
      startPoint_.x -= bounds.Width();
    } else if (flags & kZqTransitionFromRight) {
      startPoint_.x += bounds.Width();
    }
    if (flags & kZqTransitionFromTop) {
      startPoint_.y -= bounds.Height();
    } else if (flags & kZqTransitionFromBottom) {
      startPoint_.y += bounds.Height();
    }
  }
  // Combines with a slide or an explicit start. Without the fade flag both alphas are 255 and the
  // steps leave the opacity alone.
  if (flags & kZqTransitionFade) startAlpha_ = 0;
  transition_.Start(static_cast<uint32_t>(transition.duration), ZqEasingFunction(transition.easingCurve), this);
}

void ZqUILayerRootWidget::ForgetTransitionTarget(const ZqWidget* widget) {
  ZqWidget* target = transition_.GetWidget();
  if (!widget || !target) return;
  // An ancestor counts too, since the moving widget leaves the tree along with it.
  if (target == widget || widget->IsAncestorOf(target)) transition_.Abandon();
}

void ZqUILayerRootWidget::Dismiss() {
  transition_.Stop(false);
  BroadcastWindowEvent(kZqWindowEventLayerEnding);
  // The count is read again on each pass, as OnLayerRemoved may change the list of children.
  for (int32_t i = 0; i < GetChildCount(); ++i) {
    if (ZqWidget* child = GetChild(i)) child->OnLayerRemoved();
  }
}
