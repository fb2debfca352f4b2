/*
 * Draws one frame of an image strip, with the widget's value as the frame index. Whenever the
 * image is set, ApplyRange fits the value range to the strip. Draw then takes its frame from
 * GetDrawnFrame and its opacity from GetDrawOpacity, and the scale mode decides the rectangle.
 */
#include "gui/widgets/zq_image_widget.h"

#include <cmath>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_image.h"

ZqImageWidget::ZqImageWidget(int32_t id, const ZqRect& rect, float opacity, int32_t scaleMode)
    : ZqWidget(id, rect, ZqColor(0, 0, 0, 0), nullptr), opacity_(opacity) {
  imageScaleMode_ = scaleMode;
  SetFlags(kZqFlagPressGestures, true, false);
  ApplyRange();
}

ZqImageWidget::ZqImageWidget(ZqPoint point, ZqImage* image, float opacity)
    : ZqWidget(point, image), opacity_(opacity) {
  SetFlags(kZqFlagPressGestures, true, false);
  ApplyRange();
}

ZqImageWidget::~ZqImageWidget() = default;

ZqWidget* ZqImageWidget::Clone(bool deep) const {
  auto* copy = new ZqImageWidget(0, ZqRect(0, 0, 1, 1), opacity_, imageScaleMode_);
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqImageWidget::CopyFrom(const ZqWidget* source, bool deep) {
  ZqWidget::CopyFrom(source, deep);
  if (const auto* image = dynamic_cast<const ZqImageWidget*>(source)) opacity_ = image->opacity_;
}

ZqWidgetType ZqImageWidget::GetType() const { return kZqTypeImage; }

// A strip of 12 frames gives the range 0 to 11; no image or an empty strip gives 0 to 0, so the
// maximum never falls below the minimum.
void ZqImageWidget::ApplyRange() {
  const int32_t frames = image_ ? static_cast<int32_t>(image_->FrameCount()) : 0;
  SetRange(0, frames > 0 ? frames - 1 : 0, false);
}

void ZqImageWidget::SetImage(ZqImage* image, bool redraw) {
  // The base is told not to redraw, so that the one repaint is asked for after the range fits the
  // new strip.
  ZqWidget::SetImage(image, false);
  ApplyRange();
  if (redraw) Invalidate();
}

void ZqImageWidget::SetOpacity(float opacity) {
  // No repaint is asked for here; the new opacity shows at the next draw.
  if (opacity_ != opacity) opacity_ = opacity;
}

bool ZqImageWidget::IsOpaque() const {
  if (opacity_ < 1.0f) return false;
  if (image_) return !image_->HasAlpha();
  return ZqWidget::IsOpaque();
}

int32_t ZqImageWidget::GetFrameIndex() const { return GetValue(); }

float ZqImageWidget::GetDrawOpacity() const { return IsEffectivelyEnabled() ? opacity_ : opacity_ * 0.5f; }

// Goes through the virtual GetFrameIndex, so an index a subclass maps is checked here too. An
// index outside the strip, such as -1, falls back to frame 0.
int32_t ZqImageWidget::GetDrawnFrame() const {
  const int32_t frame = GetFrameIndex();
  const int32_t frames = image_ ? static_cast<int32_t>(image_->FrameCount()) : 0;
  return frame >= 0 && frame < frames ? frame : 0;
}

void ZqImageWidget::Draw(ZqDrawContext& context, const ZqRect&) {
  if (!image_) return;
  const float opacity = GetDrawOpacity();
  const int32_t frame = GetDrawnFrame();
  const ZqRect box = GetSizeRect();
  switch (imageScaleMode_) {
    case kZqImageStretched:
      context.DrawImage(image_, box, frame, opacity);
      break;
    case kZqImageFitted: {
      const ZqPoint size = image_->FrameSize();
      // An empty frame has nothing to show, and its size is a divisor below.
      if (size.x <= 0 || size.y <= 0) return;
      // The free space split evenly, to the nearest pixel.
      const double scale = std::min(static_cast<double>(box.Width()) / size.x,
                                    static_cast<double>(box.Height()) / size.y);
      const auto w = static_cast<int32_t>(std::lround(size.x * scale));
      const auto h = static_cast<int32_t>(std::lround(size.y * scale));
      const auto x = static_cast<int32_t>(std::lround((box.Width() - w) / 2.0));
      const auto y = static_cast<int32_t>(std::lround((box.Height() - h) / 2.0));
      context.DrawImage(image_, ZqRect::FromSize(x, y, w, h), frame, opacity);
      break;
    }
    // Other modes draw the frame unscaled from the widget's origin.
    default:
      context.DrawImageAt(image_, ZqPoint(), frame, opacity);
      break;
  }
}
