// ZqTextWidget (type 'text'): a static text, one ZqTextItem drawn over the
// widget's background. It is the base of the text family (the text edit
// and the text menu), which inherit its three added operations. Made
// scrollable, it sizes the scrolled content to the height of its wrapped
// text, so long texts scroll.
#pragma once

#include "gui/toolkit/core/zq_widget.h"
#include "gui/widgets/zq_text_item.h"

// A scrolled text's vertical line step: one line, at least 1 pixel.
int32_t ZqTextLineStep(float lineSpacing);
// Its content height: whole line steps, the margins above and below, and 5
// pixels so that the last line's descenders never touch the edge.
int32_t ZqTextContentHeight(float lineSpacing, int32_t lines, int32_t yOffset);

class ZqTextWidget : public ZqWidget {
 public:
  // Empty text, alignment 0 (left, top, one line); not focusable.
  ZqTextWidget(int32_t id, const ZqRect& rect, const ZqFont& font, int32_t textSize, ZqColor textColor,
               ZqColor fillColor);
  ~ZqTextWidget() override;

  ZqWidget* Clone(bool deep) const override;
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  // An image is the whole picture: no border over it.
  bool HasBorder() const override;
  // Inset by 1 for the focus frame when focusable with a visible
  // foreground colour.
  ZqRect GetContentRect() const override;
  bool CanScroll(ZqPoint contentSize, uint32_t flags) const override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnContentResized(ZqPoint size) override;

  // ---- The text family's operations ----

  // Null leaves no text.
  virtual void SetText(const char* text, bool redraw);
  // "" when there is none.
  virtual const char* GetText() const;
  // Unwrapped: the content rectangle. Wrapped: the widget's own rectangle
  // inset by the item's offsets, since the container scrolls by them.
  virtual ZqRect GetTextRect() const;

  // These re-lay out and redraw.
  void SetFont(const ZqFont& font);
  void SetTextSize(int32_t size);
  void SetAlignment(uint8_t alignment);
  void SetTextOffsets(int32_t x, int32_t y);

  void SetTextColor(ZqColor color, bool redraw);
  void SetOverflowMode(int32_t mode, uint8_t ellipsis);
  void SetMaxLength(int32_t count);
  int32_t GetMaxLength() const;
  ZqPoint GetTextOrigin() const;
  // Wrapped: the content's height follows the text's lines, the vertical
  // line step one line; unwrapped only a redraw when asked.
  void UpdateTextLayout(bool redraw);

  ZqTextItem& TextItem() { return text_; }
  const ZqTextItem& TextItem() const { return text_; }

 protected:
  ZqTextItem text_;
  // Set while OnContentResized lays the text out, which resizes the content.
  uint8_t inLayout_ = 0;
};
