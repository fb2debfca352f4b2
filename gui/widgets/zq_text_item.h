// ZqTextItem: the text every text-showing widget embeds, with its font,
// size, colour, alignment and overflow rules and the owner to redraw when
// a setting changes. The item lays the text out (one line, or word-wrapped
// to the rectangle's width), measures it and draws it through a draw
// context; nothing is cached, every call lays the text out again.
//
// Stored texts have their line ends normalised (ZqTextNormalizeNewlines)
// and are cut to the maximum length in whole characters.
#pragma once

#include <cstdint>
#include <string>

#include "gui/toolkit/draw/zq_color.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_font.h"
#include "gui/toolkit/draw/zq_point.h"
#include "gui/toolkit/draw/zq_rect.h"

class ZqWidget;
struct ZqTextLayout;

// The alignment byte: bits 0-3 horizontal, bits 4-6 vertical, bit 7 wrap.
enum ZqTextAlignment : uint8_t {
  kZqTextLeft = 0x00,
  kZqTextCenter = 0x01,
  kZqTextRight = 0x02,
  kZqTextHorizontalMask = 0x0F,
  kZqTextTop = 0x00,
  kZqTextMiddle = 0x10,
  kZqTextBottom = 0x20,
  kZqTextVerticalMask = 0x70,
  kZqTextMultiLine = 0x80,
};

// What a single line too wide for its rectangle does.
enum ZqTextOverflow : int32_t {
  kZqTextOverflowNone = 0,  // neither trimmed nor kept from centring
  kZqTextOverflowTrim = 1,  // trimmed at the right edge (any value but 0 and 4)
  kZqTextOverflowPath = 4,  // shortened as a path
};

class ZqTextItem {
 public:
  ZqTextItem(ZqWidget* owner, const char* text, const ZqFont& font, int32_t textSize, ZqColor color,
             uint8_t alignment);

  // Text, font, size, colour, alignment, offsets, maximum length, disabled
  // opacity, overflow mode and ellipsis flag; the effect record and mode
  // stay this item's own.
  void CopyFrom(const ZqTextItem& other, ZqWidget* newOwner);
  void FreeText();

  // Null leaves no text.
  void SetText(const char* text, bool redraw);
  // Null when there is no text.
  const char* GetText() const { return hasText_ ? text_.c_str() : nullptr; }
  // 0 is unlimited; a smaller maximum cuts the current text.
  void SetMaxLength(int32_t count);
  int32_t GetMaxLength() const { return maxLength_; }

  void SetFont(const ZqFont& font, bool redraw);
  const ZqFont& GetFont() const { return font_; }
  void SetTextSize(int32_t size, bool redraw);
  int32_t GetTextSize() const { return textSize_; }
  void SetColor(ZqColor color, bool redraw);
  ZqColor GetColor() const { return color_; }
  void SetAlignment(uint8_t alignment, bool redraw);
  uint8_t GetAlignment() const { return alignment_; }
  // Added to the drawing position; the text widgets use them as margins.
  void SetOffsets(int32_t x, int32_t y);
  ZqPoint GetOffsets() const { return ZqPoint(xOffset_, yOffset_); }
  int32_t GetXOffset() const { return xOffset_; }
  int32_t GetYOffset() const { return yOffset_; }
  void SetOverflowMode(int32_t mode, uint8_t ellipsis);
  int32_t GetOverflowMode() const { return overflowMode_; }
  uint8_t GetEllipsis() const { return ellipsis_; }
  // Held to 0..1.
  void SetDisabledOpacity(float opacity);
  float GetDisabledOpacity() const { return disabledOpacity_; }
  // In effect mode the whole text goes to DrawTextEffect with the record.
  void SetEffect(const ZqTextEffect& effect, bool effectMode);

  void Draw(ZqDrawContext& context, const ZqRect& rect, bool enabled);
  // The laid-out text's width and height.
  ZqPoint Measure(ZqDrawContext& context, const ZqRect& rect);
  int32_t CountLines(ZqDrawContext& context, const ZqRect& rect);
  // Selects the font; both rounded to whole pixels.
  void GetFontMetrics(ZqDrawContext& context, int32_t* ascent, int32_t* descent);
  // The first line's baseline origin relative to rect's top-left, measured
  // on a 1 x 1 off-screen context; (x offset, 0) when none can be made.
  ZqPoint GetTextOrigin(const ZqRect& rect) const;
  // The colour drawing uses: alpha times the disabled opacity when not
  // enabled, rounded.
  ZqColor DrawColor(bool enabled) const;

 private:
  void Redraw(bool redraw);
  void LayOut(ZqDrawContext& context, const ZqRect& rect, ZqTextLayout* layout);
  void DrawEffect(ZqDrawContext& context, const ZqRect& rect, bool enabled);
  void DrawLines(ZqDrawContext& context, const ZqRect& rect, const ZqTextLayout& layout, bool enabled);

  ZqWidget* owner_;
  std::string text_;
  bool hasText_ = false;
  ZqFont font_;
  int32_t textSize_;
  ZqColor color_;
  int32_t xOffset_ = 0;
  int32_t yOffset_ = 0;
  uint8_t alignment_;
  ZqTextEffect effect_;
  float disabledOpacity_ = 0.33f;
  int32_t maxLength_ = 0;
  int32_t overflowMode_ = kZqTextOverflowTrim;
  uint8_t ellipsis_ = 1;
  uint8_t effectMode_ = 0;
};
