#include "gui/widgets/zq_text_item.h"

#include <cmath>
#include <cstring>

#include "foundation/qv_utf8.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/widgets/zq_text_layout.h"
#include "gui/widgets/zq_text_newlines.h"
#include "gui/widgets/zq_text_path.h"

namespace {

int32_t RoundToPixel(float value) { return static_cast<int32_t>(std::floor(value + 0.5f)); }

// The top of the first line for the vertical alignment bits; a value the
// bits do not name puts it at 0.
float VerticalStart(uint8_t alignment, const ZqRect& rect, float height) {
  switch (alignment & kZqTextVerticalMask) {
    case kZqTextTop:
      return static_cast<float>(rect.top);
    case kZqTextMiddle:
      return static_cast<float>(rect.top) + (static_cast<float>(rect.Height()) - height) * 0.5f;
    case kZqTextBottom:
      return static_cast<float>(rect.bottom) - height;
    default:
      return 0;
  }
}

// Trimming must see a line's beginning, so a line too wide for the
// rectangle starts at its left edge whenever it is to be trimmed or
// shortened, whatever its alignment.
int32_t LineX(uint8_t alignment, const ZqRect& rect, int32_t width, int32_t overflowMode) {
  if (width > rect.Width() && overflowMode != kZqTextOverflowNone) return rect.left;
  switch (alignment & kZqTextHorizontalMask) {
    case kZqTextCenter:
      return rect.left + (rect.Width() - width) / 2;
    case kZqTextRight:
      return rect.right - width;
    default:
      return rect.left;
  }
}

}  // namespace

ZqTextItem::ZqTextItem(ZqWidget* owner, const char* text, const ZqFont& font, int32_t textSize, ZqColor color,
                       uint8_t alignment)
    : owner_(owner), font_(font), textSize_(textSize), color_(color), alignment_(alignment) {
  SetText(text, false);
}

void ZqTextItem::CopyFrom(const ZqTextItem& other, ZqWidget* newOwner) {
  owner_ = newOwner;
  text_ = other.text_;
  hasText_ = other.hasText_;
  font_ = other.font_;
  textSize_ = other.textSize_;
  color_ = other.color_;
  alignment_ = other.alignment_;
  xOffset_ = other.xOffset_;
  yOffset_ = other.yOffset_;
  maxLength_ = other.maxLength_;
  disabledOpacity_ = other.disabledOpacity_;
  overflowMode_ = other.overflowMode_;
  ellipsis_ = other.ellipsis_;
}

void ZqTextItem::FreeText() {
  std::string().swap(text_);
  hasText_ = false;
}

void ZqTextItem::SetText(const char* text, bool redraw) {
  if (!text) {
    FreeText();
  } else {
    const size_t bytes = maxLength_ > 0 ? ZqTextPrefixBytes(text, static_cast<uint32_t>(maxLength_))
                                        : std::strlen(text);
    std::string copy(text, bytes);
    copy.resize(ZqTextNormalizeNewlines(copy.data()));
    text_ = std::move(copy);
    hasText_ = true;
  }
  Redraw(redraw);
}

void ZqTextItem::SetMaxLength(int32_t count) {
  maxLength_ = count > 0 ? count : 0;
  if (maxLength_ > 0 && hasText_ && static_cast<uint32_t>(maxLength_) < QvUtf8CharCount(text_.c_str())) {
    const std::string current = text_;
    SetText(current.c_str(), false);
  }
}

void ZqTextItem::SetFont(const ZqFont& font, bool redraw) {
  font_ = font;
  Redraw(redraw);
}

void ZqTextItem::SetTextSize(int32_t size, bool redraw) {
  textSize_ = size;
  Redraw(redraw);
}

void ZqTextItem::SetColor(ZqColor color, bool redraw) {
  color_ = color;
  Redraw(redraw);
}

void ZqTextItem::SetAlignment(uint8_t alignment, bool redraw) {
  alignment_ = alignment;
  Redraw(redraw);
}

void ZqTextItem::SetOffsets(int32_t x, int32_t y) {
  xOffset_ = x;
  yOffset_ = y;
}

void ZqTextItem::SetOverflowMode(int32_t mode, uint8_t ellipsis) {
  overflowMode_ = mode;
  ellipsis_ = ellipsis;
}

void ZqTextItem::SetDisabledOpacity(float opacity) {
  disabledOpacity_ = !(opacity > 0) ? 0.0f : (opacity > 1 ? 1.0f : opacity);
}

void ZqTextItem::SetEffect(const ZqTextEffect& effect, bool effectMode) {
  effect_ = effect;
  effectMode_ = effectMode ? 1 : 0;
}

ZqColor ZqTextItem::DrawColor(bool enabled) const {
  ZqColor color = color_;
  if (!enabled) color.a = static_cast<uint8_t>(std::lround(static_cast<float>(color.a) * disabledOpacity_));
  return color;
}

void ZqTextItem::Redraw(bool redraw) {
  if (redraw && owner_) owner_->Invalidate();
}

void ZqTextItem::LayOut(ZqDrawContext& context, const ZqRect& rect, ZqTextLayout* layout) {
  if (text_.empty()) {
    ZqLayOutText(context, {}, false, 0, layout);
    return;
  }
  context.SetFont(font_, textSize_);
  ZqLayOutText(context, text_, (alignment_ & kZqTextMultiLine) != 0, rect.Width(), layout);
}

void ZqTextItem::Draw(ZqDrawContext& context, const ZqRect& rect, bool enabled) {
  if (effectMode_) {
    DrawEffect(context, rect, enabled);
    return;
  }
  ZqTextLayout layout;
  LayOut(context, rect, &layout);
  if (!layout.lines.empty()) DrawLines(context, rect, layout, enabled);
}

void ZqTextItem::DrawLines(ZqDrawContext& context, const ZqRect& rect, const ZqTextLayout& layout,
                           bool enabled) {
  context.PushClipRect(rect);
  const size_t n = layout.lines.size();
  const float height = layout.ascent + layout.descent + layout.lineSpacing * static_cast<float>(n - 1);
  const float top = VerticalStart(alignment_, rect, height) + static_cast<float>(yOffset_) + layout.ascent;
  const ZqColor color = DrawColor(enabled);
  for (size_t i = 0; i < n; ++i) {
    const ZqTextLine& line = layout.lines[i];
    const char* text = text_.data() + line.start;
    const auto length = static_cast<int32_t>(line.length);
    const ZqPoint at(LineX(alignment_, rect, line.width, overflowMode_) + xOffset_,
                     RoundToPixel(top + layout.lineSpacing * static_cast<float>(i)));
    if (!layout.singleLine) {
      context.DrawText(at, text, length, color);
    } else if (overflowMode_ == kZqTextOverflowPath && line.width > rect.Width()) {
      std::string shortened;
      if (ZqShortenPath(context, std::string_view(text, line.length), rect.Width() - 10, &shortened)) {
        context.DrawText(at, shortened.c_str(), static_cast<int32_t>(shortened.size()), color);
      } else {
        context.DrawText(at, text, length, color);
      }
    } else {
      context.DrawTextEx(at, text, length, color, rect.right - at.x + 1, overflowMode_, ellipsis_ != 0);
    }
  }
  context.PopState();
}

void ZqTextItem::DrawEffect(ZqDrawContext& context, const ZqRect& rect, bool enabled) {
  ZqRect moved = rect;
  moved.Offset(xOffset_, yOffset_);
  context.SetFont(font_, textSize_);
  context.PushClipRect(moved);
  context.DrawTextEffect(moved, text_.c_str(), static_cast<int32_t>(text_.size()), DrawColor(enabled), alignment_,
                         effect_);
  context.PopState();
}

ZqPoint ZqTextItem::Measure(ZqDrawContext& context, const ZqRect& rect) {
  ZqTextLayout layout;
  LayOut(context, rect, &layout);
  return layout.size;
}

int32_t ZqTextItem::CountLines(ZqDrawContext& context, const ZqRect& rect) {
  ZqTextLayout layout;
  LayOut(context, rect, &layout);
  return static_cast<int32_t>(layout.lines.size());
}

void ZqTextItem::GetFontMetrics(ZqDrawContext& context, int32_t* ascent, int32_t* descent) {
  context.SetFont(font_, textSize_);
  if (ascent) *ascent = RoundToPixel(context.GetFontAscent());
  if (descent) *descent = RoundToPixel(context.GetFontDescent());
}

ZqPoint ZqTextItem::GetTextOrigin(const ZqRect& rect) const {
  std::unique_ptr<ZqMemoryDrawContextCairo> context = ZqMemoryDrawContextCairo::Create(ZqPoint(1, 1));
  if (!context) return ZqPoint(xOffset_, 0);
  context->SetFont(font_, textSize_);
  const float ascent = context->GetFontAscent();
  const float height = ascent + context->GetFontDescent();
  const float y = VerticalStart(alignment_, rect, height);
  return ZqPoint(xOffset_, static_cast<int32_t>(y + static_cast<float>(yOffset_) + ascent + 0.5f) - rect.top);
}
