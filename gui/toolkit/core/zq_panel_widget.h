// ZqPanelWidget (type 'panl'): the plain container and the base of every
// container widget. It draws its background and border, may be made
// scrollable, and dims itself and its children while not enabled.
#pragma once

#include "gui/toolkit/core/zq_widget.h"

class ZqPanelWidget : public ZqWidget {
 public:
  // {0, 0, 1, 1} on a transparent fill.
  explicit ZqPanelWidget(int32_t id);
  ZqPanelWidget(int32_t id, const ZqRect& rect, ZqColor fillColor);

  ZqWidget* Clone(bool deep) const override;
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  // An image is the whole picture: no border over it.
  bool HasBorder() const override;
  bool CanScroll(ZqPoint contentSize, uint32_t flags) const override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  // Drawn after the children, so that one fill dims them all.
  void DrawOverlay(ZqDrawContext& context) override;

  // Written directly by the skin engine and the subclasses.
  ZqColor disabledColor{0x80, 0x80, 0x80, 0x40};
};
