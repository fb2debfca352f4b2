// Drawing the grid: the background, then each item that meets the clip in
// its own coordinates: fill, label, then icon placed around the label.
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_fit_rect.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/widgets/zq_grid_widget.h"

namespace {

constexpr uint8_t kKeepWrap = kZqTextMultiLine;

}  // namespace

void ZqGridWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  DrawBackground(context, true, clip);
  for (int32_t i = 0; i < items_.Count(); ++i) {
    const ZqRect rect = GetItemRect(i);
    if (!rect.Intersects(clip)) continue;
    DrawItemInto(context, rect, i);
  }
  if (!GetScrollContainer()) DrawBorder(context);
}

void ZqGridWidget::DrawItemInto(ZqDrawContext& context, const ZqRect& rect, int32_t index) {
  context.Translate(rect.TopLeft());
  DrawItem(context, ZqRect(0, 0, rect.Width(), rect.Height()), GetItem(index), index);
  context.Translate(ZqPoint(-rect.left, -rect.top));
}

void ZqGridWidget::DrawItem(ZqDrawContext& context, const ZqRect& r, GRIDITEM* item, int32_t index) {
  if (!item) return;
  const bool hilite = index == hoverIndex_ && !hoverSuppressed_;
  const bool enabled = !IsItemDisabled(index);
  const ZqColor fill = hilite ? hiliteBackColor_ : item->selected ? selectedBackColor_ : GetItemBackgroundColor(index);
  if (itemCornerRadius_ == 0) {
    context.FillRect(r, fill);
  } else {
    context.FillRoundRect(r, fill, itemCornerRadius_, 15);
  }
  const ZqColor previous = textItem_.GetColor();
  textItem_.SetText(item->label, false);
  textItem_.SetColor(hilite ? hiliteTextColor_ : item->selected ? selectedTextColor_ : GetItemTextColor(), false);
  const bool drawn = itemDrawer_ && itemDrawer_->DrawItem(this, {&context, item, &textItem_, r, hilite});
  if (!drawn) DrawIconAndLabel(context, r, item, enabled);
  textItem_.SetColor(previous, false);
}

void ZqGridWidget::DrawIconAndLabel(ZqDrawContext& context, const ZqRect& r, GRIDITEM* item, bool enabled) {
  ZqImage* icon = item->icon ? item->icon : itemImage_;
  const float opacity = enabled ? 1.0f : textItem_.GetDisabledOpacity();
  if (!icon) {
    textItem_.Draw(context, r, enabled);
    return;
  }
  ZqPoint size = icon->FrameSize();
  if (!iconRect_.IsEmpty()) size = iconRect_.Size();
  const int32_t w = size.x;
  const int32_t h = size.y;
  const int32_t g = iconSpacing_;
  const int32_t width = r.Width();
  const int32_t height = r.Height();
  ZqPoint at(r.left, r.top);
  if (item->label[0] == 0) {
    at = iconPlacement_ == 0 ? iconRect_.TopLeft() : ZqPoint(r.left + (width - w) / 2, r.top + (height - h) / 2);
  } else {
    const uint8_t alignment = textItem_.GetAlignment();
    auto placeLabel = [&](uint8_t bits, const ZqRect& measureIn) {
      textItem_.SetAlignment(static_cast<uint8_t>((alignment & kKeepWrap) | bits), false);
      return textItem_.Measure(context, measureIn);
    };
    switch (iconPlacement_) {
      case 4: {
        const ZqPoint t = placeLabel(kZqTextLeft | kZqTextMiddle, ZqRect(r.left + g + w, r.top, r.right, r.bottom));
        at = ZqPoint(r.left + (width - g - t.x - w) / 2, r.top + (height - h) / 2);
        textItem_.Draw(context, ZqRect(at.x + w + g, r.top, r.right, r.bottom), enabled);
        break;
      }
      case 2: {
        const ZqPoint t = placeLabel(kZqTextRight | kZqTextMiddle, ZqRect(r.left, r.top, r.right - g - w, r.bottom));
        const int32_t end = r.right - (width - g - t.x - w) / 2;
        at = ZqPoint(end - w, r.top + (height - h) / 2);
        textItem_.Draw(context, ZqRect(r.left, r.top, end - g - w, r.bottom), enabled);
        break;
      }
      case 1:
      case -1: {
        const ZqPoint t = placeLabel(kZqTextCenter | kZqTextTop, ZqRect(r.left, r.top + g + h, r.right, r.bottom));
        at = ZqPoint(r.left + (width - w) / 2, r.top + (height - g - t.y - h) / 2);
        textItem_.Draw(context, ZqRect(r.left, at.y + h + g, r.right, r.bottom), enabled);
        break;
      }
      case 3: {
        const ZqPoint t = placeLabel(kZqTextCenter | kZqTextBottom, ZqRect(r.left, r.top, r.right, r.bottom - g - h));
        const int32_t end = r.bottom - (height - g - t.y - h) / 2;
        at = ZqPoint(r.left + (width - w) / 2, end - h);
        textItem_.Draw(context, ZqRect(r.left, r.top, r.right, end - g - h), enabled);
        break;
      }
      case 0:
        at = iconRect_.TopLeft();
        textItem_.Draw(context, r, enabled);
        break;
      default:
        textItem_.Draw(context, r, enabled);
        break;
    }
    textItem_.SetAlignment(alignment, false);
  }
  ZqRect box;
  box.Set(at.x, at.y, at.x + w, at.y + h);
  switch (iconScaleMode_) {
    case kZqImageNatural:
      context.DrawImageAt(icon, at, item->value, opacity);
      break;
    case kZqImageStretched:
      context.DrawImage(icon, box, item->value, opacity);
      break;
    default:
      context.DrawImage(icon, ZqFitRectToSize(box, icon->FrameSize()), item->value, opacity);
      break;
  }
}
