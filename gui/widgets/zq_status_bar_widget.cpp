/*
 * Draws a bar that grows rightwards from the left of its area as the value moves through its
 * range. Draw works in layers: background colour, background picture, then the bar's colour and
 * image, clipped to the width that GetFilledWidth takes from the value's fraction. The bar image
 * is reference counted and held until it is replaced or the widget goes.
 */
#include "gui/widgets/zq_status_bar_widget.h"

#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_fit_rect.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"

ZqStatusBarWidget::ZqStatusBarWidget(int32_t id) : ZqWidget(id, ZqRect(0, 0, 1, 1), ZqColor(0, 0, 0, 0), nullptr) {}

ZqStatusBarWidget::~ZqStatusBarWidget() {
  if (barImage_) barImage_->Release();
}

ZqWidget* ZqStatusBarWidget::Clone(bool deep) const {
  auto* copy = new ZqStatusBarWidget(0);
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqStatusBarWidget::CopyFrom(const ZqWidget* source, bool deep) {
  ZqWidget::CopyFrom(source, deep);
  const auto* bar = dynamic_cast<const ZqStatusBarWidget*>(source);
  if (!bar) return;
  SetBarImage(bar->barImage_, bar->tileBarImage_ != 0);
  barRect_ = bar->barRect_;
  barColor_ = bar->barColor_;
}

ZqWidgetType ZqStatusBarWidget::GetType() const { return kZqTypeStatusBar; }

void ZqStatusBarWidget::SetBarImage(ZqImage* image, bool tile) {
  // Retained first, so setting the image already held cannot free it.
  if (image) image->AddRef();
  if (barImage_) barImage_->Release();
  barImage_ = image;
  tileBarImage_ = tile ? 1 : 0;
}

void ZqStatusBarWidget::ReloadImages() {
  if (barImage_) ZqImageDB::Instance()->RefreshImage(barImage_);
  ZqWidget::ReloadImages();
}

ZqRect ZqStatusBarWidget::GetGrowRect() const { return barRect_.IsEmpty() ? GetSizeRect() : barRect_; }

// Adding 0.5 rounds to the nearest pixel: half of a 25 pixel area is 12.5 and fills 13.
int32_t ZqStatusBarWidget::GetFilledWidth() const {
  // The fraction is 0 for an empty range: no bar rather than a division
  // by zero.
  return static_cast<int32_t>(GetValueFraction() * static_cast<float>(GetGrowRect().Width()) + 0.5f);
}

void ZqStatusBarWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  const ZqFill& fill = GetFill();
  if (fill.kind == kZqFillSolid && fill.colors[0].a != 0) context.FillRect(clip, fill.colors[0]);
  if (image_) {
    const ZqRect box = GetSizeRect();
    switch (imageScaleMode_) {
      case kZqImageStretched:
        context.DrawImage(image_, box, imageFrame_, 1.0f);
        break;
      case kZqImageFitted:
        context.DrawImage(image_, ZqFitRectToSize(box, image_->FrameSize()), imageFrame_, 1.0f);
        break;
      default:
        context.DrawImageAt(image_, ZqPoint(), imageFrame_, 1.0f);
        break;
    }
  }
  const ZqRect r = GetGrowRect();
  const int32_t n = GetFilledWidth();
  // Returning before the clip is pushed keeps the push and the pop paired.
  if (n < 1) return;
  context.PushClipRect(ZqRect(r.left, r.top, r.left + n, r.bottom));
  if (barColor_.a != 0) context.FillRect(ZqRect(r.left, r.top, r.left + n + 1, r.bottom + 1), barColor_);
  if (barImage_) {
    if (tileBarImage_) {
      const int32_t w = barImage_->Size().x;
      // The extra copy covers a partial tile: 50 pixels with an image 20 wide take 3 copies, the
      // last clipped to 10. A width of 0 gives one copy instead of a division by zero.
      const int32_t copies = w > 0 ? n / w + 1 : 1;
      for (int32_t k = 0; k < copies; ++k) context.DrawImageAt(barImage_, ZqPoint(r.left + k * w, r.top), -1, 1.0f);
    } else {
      context.DrawImageAt(barImage_, r.TopLeft(), -1, 1.0f);
    }
  }
  context.PopState();
}
