// Painting one widget: its background picture or fill, its border, and
// whether it covers its whole rectangle.
#include <cmath>

#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_image.h"

namespace {

struct GradientLine {
  ZqPoint start;
  ZqPoint end;
};

// The line a gradient at angle degrees runs along across r: from the corner
// it starts at, long enough to reach the opposite corner.
GradientLine LineFor(const ZqRect& r, int32_t angle) {
  const double radians = angle * 3.14159 / 180.0;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double length = std::fabs(s) * (r.bottom - r.top) + std::fabs(c) * (r.right - r.left) + 1.0;
  // Rounded half away from zero: truncating x + 0.5 would shorten a line
  // running left or up by a pixel, and the gradient, which repeats past its
  // end, would put its first colour on the far edge.
  const int32_t dx = static_cast<int32_t>(std::round(length * c));
  const int32_t dy = static_cast<int32_t>(std::round(length * s));
  const ZqPoint start(dx < r.left ? r.right : r.left, dy < r.top ? r.bottom : r.top);
  return {start, start + ZqPoint(dx, dy)};
}

}  // namespace

bool ZqWidget::IsOpaque() const {
  if (image_) return !image_->HasAlpha();
  bool opaque = false;
  switch (fill_.kind) {
    case kZqFillSolid:
      opaque = fill_.colors[0].a == 255;
      break;
    case kZqFillGradient:
      // Whatever its colours, as long as it has one: a gradient of none
      // draws nothing, and what lies behind must show.
      opaque = fill_.colorCount >= 1;
      break;
    case kZqFillTiled:
      opaque = fill_.Image() && !fill_.Image()->HasAlpha();
      break;
    default:
      break;
  }
  // Rounded corners leave the corners' pixels to what lies behind.
  if (cornerRadius_ != 0 && (cornerMask_ & 15) != 0) opaque = false;
  return opaque;
}

void ZqWidget::DrawBackground(ZqDrawContext& context, bool withBorder, const ZqRect& clip) {
  const ZqRect local = GetSizeRect();
  if (image_) {
    switch (imageScaleMode_) {
      case kZqImageNatural:
        if (!context.DrawImagePart(image_, clip, clip, imageFrame_, 1.0f)) {
          context.DrawImageAt(image_, ZqPoint(), imageFrame_, 1.0f);
        }
        break;
      case kZqImageStretched:
        context.DrawImage(image_, local, imageFrame_, 1.0f);
        break;
      case kZqImageFitted: {
        ZqPoint frame = image_->Size();  // half the pixels of a double-resolution image
        const int32_t rows = static_cast<int32_t>(image_->Rows());
        const int32_t columns = static_cast<int32_t>(image_->Columns());
        if (rows != 0 && columns != 0) frame = ZqPoint(frame.x / columns, frame.y / rows);
        if (frame.x == 0 || frame.y == 0) break;
        const int32_t w = local.right;
        const int32_t h = local.bottom;
        const float scaleX = static_cast<float>(w) / static_cast<float>(frame.x);
        const float scaleY = static_cast<float>(h) / static_cast<float>(frame.y);
        ZqRect dest;
        if (scaleY >= scaleX) {
          const int32_t height = static_cast<int32_t>(static_cast<float>(frame.y) * scaleX + 0.5f);
          const int32_t top = (h - height) / 2;
          dest = ZqRect(0, top, w, top + height);
        } else {
          const int32_t width = static_cast<int32_t>(scaleY * static_cast<float>(frame.x) + 0.5f);
          const int32_t left = (w - width) / 2;
          dest = ZqRect(left, 0, left + width, h);
        }
        context.DrawImage(image_, dest, imageFrame_, 1.0f);
        break;
      }
      default:
        break;  // only the border
    }
  } else if (cornerRadius_ != 0 && (cornerMask_ & 15) != 0) {
    // A wide border is stroked on its middle: the fill stays inside it.
    ZqRect r = local;
    if (HasBorder() && borderWidth_ > 1) r.Inset(1, 1);
    switch (fill_.kind) {
      case kZqFillSolid:
        context.FillRoundRect(r, fill_.colors[0], cornerRadius_, cornerMask_);
        break;
      case kZqFillGradient: {
        const GradientLine line = LineFor(r, fill_.angle);
        context.FillRoundRectGradient(r, cornerRadius_, cornerMask_, line.start, line.end, fill_.colors, fill_.stops,
                                      fill_.colorCount);
        break;
      }
      case kZqFillTiled:
        if (fill_.Image()) context.FillRoundRectTiled(r, cornerRadius_, cornerMask_, fill_.Image(), ZqPoint());
        break;
      default:
        break;
    }
  } else {
    switch (fill_.kind) {
      case kZqFillSolid:
        context.FillRect(clip, fill_.colors[0]);
        break;
      case kZqFillGradient: {
        const GradientLine line = LineFor(local, fill_.angle);
        context.FillRectGradient(clip, line.start, line.end, fill_.colors, fill_.stops, fill_.colorCount);
        break;
      }
      case kZqFillTiled: {
        ZqImage* tile = fill_.Image();
        if (!tile) break;
        // Tiles keep their places in the widget whatever part is redrawn.
        const ZqPoint size = tile->Size();
        ZqPoint offset;
        if (clip.Intersect(local) == clip && size.x > 0 && size.y > 0) {
          offset = ZqPoint(clip.left % size.x, clip.top % size.y);
        }
        context.FillRectTiled(clip, tile, offset);
        break;
      }
      default:
        break;
    }
  }
  if (withBorder) DrawBorder(context);
}

void ZqWidget::DrawBorder(ZqDrawContext& context) {
  if (borderColor_.a == 0 || borderWidth_ == 0) return;
  const ZqRect local = GetSizeRect();
  const int32_t w = borderWidth_;
  if (cornerRadius_ != 0 && (cornerMask_ & 15) != 0) {
    // Stroked along the middle of the border's band.
    const ZqRect line(w / 2, w / 2, local.right - w / 2, local.bottom - w / 2);
    context.DrawRoundRect(line, borderColor_, static_cast<float>(w), cornerRadius_, cornerMask_);
    return;
  }
  const ZqRect inner(w, w, local.right - w, local.bottom - w);
  if (inner.IsEmpty()) {
    // Narrower than two borders: all of it is border.
    context.FillRect(local, borderColor_);
    return;
  }
  context.PushExcludeRect(inner);
  context.FillRect(local, borderColor_);
  context.PopState();
}
