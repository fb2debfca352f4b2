// ZqScrollButton (type 'sbtn'): the arrow button of scroll bars and up-down
// widgets. A push button that, without an image, draws a filled triangle
// pointing its way. It never takes the focus, so a bar's arrows are no tab
// stops.
#pragma once

#include "gui/widgets/zq_draw_arrow.h"
#include "gui/widgets/zq_push_button_widget.h"

class ZqScrollButton : public ZqPushButtonWidget {
 public:
  // direction: a ZqArrowDirection (0 up, 1 right, 2 down, 3 left).
  ZqScrollButton(int32_t id, const ZqRect& rect, int32_t direction);
  // arrowColor is the empty label's colour, which the arrow is drawn in.
  ZqScrollButton(int32_t id, const ZqRect& rect, ZqColor fillColor, ZqColor arrowColor, int32_t direction);
  ~ZqScrollButton() override;

  ZqWidget* Clone(bool deep) const override;
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;

  // -1 sizes the arrow from the button.
  void SetGlyphSize(int32_t size, bool redraw);
  int32_t GetGlyphSize() const { return glyphSize_; }
  void SetDirection(int32_t direction, bool redraw);
  int32_t GetDirection() const { return direction_; }
  // The size handed to ZqDrawArrow: the glyph size, or a third of the
  // length across the arrow (half along it, plus one) when negative, at
  // least 4.
  int32_t GetArrowSize() const;
  // The label colour, or the pressed or hover style's text colour while
  // that state lasts and the colour has alpha.
  ZqColor GetArrowColor() const;

 private:
  int32_t glyphSize_ = -1;
  int32_t direction_ = kZqArrowUp;
};
