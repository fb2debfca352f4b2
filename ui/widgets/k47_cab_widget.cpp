#include "ui/widgets/k47_cab_widget.h"

#include "gui/toolkit/core/zq_easing_function.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_image.h"
#include "ui/widgets/k47_product_colors.h"

namespace {

void Retain(ZqImage** slot, ZqImage* image) {
  if (image) image->AddRef();
  if (*slot) (*slot)->Release();
  *slot = image;
}

float Factor(bool usesIR) { return usesIR ? 0.5f : 1.0f; }

}  // namespace

K47CabWidget::K47CabWidget(int32_t id)
    : ZqPanelWidget(id, ZqRect(), ZqColor(0, 0, 0, 0)), animation_(new ZqWidgetAnimation()) {
  disabledColor = kK47DisabledVeil;
  animation_->SetTarget(this);
}

K47CabWidget::~K47CabWidget() {
  // Off the root without telling a parent that may be going too.
  animation_->Abandon();
  delete animation_;
  Retain(&pictureA_, nullptr);
  Retain(&pictureB_, nullptr);
}

void K47CabWidget::SetPictureA(ZqImage* image) { Retain(&pictureA_, image); }
void K47CabWidget::SetPictureB(ZqImage* image) { Retain(&pictureB_, image); }

void K47CabWidget::SetMicDragActive(bool active) {
  micDragActive_ = active;
  // A fade already running ends in the state of the flag it finds then.
  if (!animation_->Start(kFadeMs, ZqEasingFunction(kZqEasingLinear), this) && !animation_->IsRunning()) {
    OnAnimationStop(animation_);
    Invalidate();
  }
}

void K47CabWidget::OnAnimationStart(ZqWidgetAnimation*) { overlayOpacity_ = micDragActive_ ? 1.0f : 0.0f; }

void K47CabWidget::OnAnimationStep(ZqWidgetAnimation*, double progress) {
  const float p = static_cast<float>(progress);
  overlayOpacity_ = micDragActive_ ? 1.0f - p : p;
  Invalidate();
}

void K47CabWidget::OnAnimationStop(ZqWidgetAnimation*) { overlayOpacity_ = micDragActive_ ? 0.0f : 1.0f; }

void K47CabWidget::DrawPictures(ZqDrawContext& context, float factor) {
  // At half strength the two pictures are halved as one: each halved alone,
  // the cabinet would show through the microphones and the half would be
  // brighter than half.
  const bool group = factor < 1.0f;
  if (group) context.BeginGroup();
  if (pictureA_) context.DrawImageAt(pictureA_, ZqPoint{0, 0}, 0, 1.0f);
  if (pictureB_ && overlayOpacity_ != 0.0f) context.DrawImageAt(pictureB_, ZqPoint{0, 0}, 0, overlayOpacity_);
  if (group) context.EndGroup(factor);
}

void K47CabWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  if (channel1UsesIR == channel2UsesIR) {
    DrawPictures(context, Factor(channel1UsesIR));
    return;
  }
  const ZqRect size = GetSizeRect();
  const int32_t middle = size.left + size.Width() / 2;
  const ZqRect halves[2] = {ZqRect(size.left, size.top, middle, size.bottom),
                            ZqRect(middle, size.top, size.right, size.bottom)};
  const bool usesIR[2] = {channel1UsesIR, channel2UsesIR};
  for (int32_t i = 0; i < 2; ++i) {
    const ZqRect part = halves[i].Intersect(clip);
    if (part.IsEmpty()) continue;
    context.PushClipRect(part);
    DrawPictures(context, Factor(usesIR[i]));
    context.PopState();
  }
}
