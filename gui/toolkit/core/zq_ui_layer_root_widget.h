// ZqUILayerRootWidget (type 'uilr', id '!mdl'): a full-window overlay the
// root keeps on its layer stack, over its own tree: popup menus and the
// other overlays a window shows stand on one. A modal layer takes every
// mouse event that reaches it, its empty area included; a non-modal one
// lets presses outside its content fall through to what lies below.
//
// A layer can bring its content in with a transition: sliding in from an
// edge, fading in, or from a given rectangle. The content then has a
// backing layer of its own for the transition's length, which the layer's
// animation moves and fades.
//
// The root owns a layer from its push on and deletes it after the event
// that popped it. The content stays its creator's: a layer going away
// leaves its children alive and parentless. UI thread only.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_widget_animation.h"

class ZqRootWidget;

// How PresentWidget brings content in.
struct ZqLayerTransition {
  int32_t easingCurve = kZqEasingLinear;  // a ZqEasingCurve
  uint8_t flags = 0;                      // ZqLayerTransitionFlags; 0 shows the content at once
  int32_t duration = 0;                   // milliseconds; 0 shows the content at once
  ZqPoint startPoint;                     // with kZqTransitionExplicitStart, in root coordinates
  ZqRect startRect;                       // with kZqTransitionExplicitStart, in root coordinates
};

enum ZqLayerTransitionFlags : uint8_t {
  // One horizontal and one vertical edge may be combined.
  kZqTransitionFromLeft = 0x1,
  kZqTransitionFromRight = 0x2,
  kZqTransitionFromTop = 0x4,
  kZqTransitionFromBottom = 0x8,
  kZqTransitionFade = 0x10,
  // The content starts at the start point, shown within the start
  // rectangle (its own place when empty).
  kZqTransitionExplicitStart = 0x20,
};

// The layer flags; other bits are kept without effect on the layer.
enum ZqUILayerFlags : uint8_t {
  kZqUILayerPopOnPress = 0x1,  // a press or tap on the layer itself pops the top layer
  kZqUILayerAutoClose = 0x2,   // closed by ZqRootWidget::Dismiss(kZqDismissAutoCloseLayer) when alone
  // For ZqRootWidget::OpenModalLayer: the focus comes back when the layer
  // is popped.
  kZqUILayerRestoreFocus = 0x4,
};

class ZqUILayerRootWidget : public ZqPanelWidget, public ZqWidgetAnimation::AnimationDelegate {
 public:
  // As large as root (its scroll container when wrapped), on fill. alpha:
  // the opacity of the layer's backing layer.
  ZqUILayerRootWidget(ZqRootWidget* root, uint8_t alpha, ZqColor fill, bool modal, uint8_t layerFlags);
  // Takes every child out (none is deleted), then ends the transition.
  ~ZqUILayerRootWidget() override;

  ZqWidgetType GetType() const override;
  // With kZqUILayerPopOnPress, a press on the layer outside its content
  // pops the top layer.
  void OnTap(const ZqGesture& gesture) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;

  // The transition: the content's backing layer moves from the start
  // point to its place and fades from the start alpha.
  void OnAnimationStart(ZqWidgetAnimation* animation) override;
  void OnAnimationStep(ZqWidgetAnimation* animation, double progress) override;
  // The content goes back to drawing into the layer's own pixels.
  void OnAnimationStop(ZqWidgetAnimation* animation) override;

  // Adds content, with the transition unless its flags or duration are 0.
  void PresentWidget(ZqWidget* content, const ZqLayerTransition& transition);
  // The layer is leaving: the transition stops where it is, the subtree
  // hears '!ule' and every child OnLayerRemoved.
  void Dismiss();

  // widget is leaving the tree or dying: a transition moving it or a
  // widget inside it lets go of it first.
  void ForgetTransitionTarget(const ZqWidget* widget);

  // Null once the layer was popped.
  ZqRootWidget* GetRootWidget() const { return root_; }
  void ClearRootWidget() { root_ = nullptr; }
  uint8_t GetAlpha() const { return alpha_; }
  bool IsModal() const { return modal_ != 0; }
  uint8_t GetLayerFlags() const { return layerFlags_; }
  const ZqWidgetAnimation& GetTransition() const { return transition_; }

 private:
  ZqBackingLayer* ContentLayer(ZqWidgetAnimation* animation) const;

  ZqRootWidget* root_;
  uint8_t alpha_;
  uint8_t modal_;
  uint8_t layerFlags_;
  ZqWidgetAnimation transition_;
  ZqPoint startPoint_;
  ZqPoint endPoint_;
  ZqRect startRect_;
  uint8_t startAlpha_ = 255;
  uint8_t endAlpha_ = 255;
};
