// ZqImageMenuWidget (type 'imnu'): an image widget that opens its own
// popup menu on a press; the chosen item's id becomes the value, and so the
// frame shown. Closed, the keys step through the menu's enabled leaves.
#pragma once

#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_popup_menu_widget.h"

class ZqImageMenuWidget : public ZqImageWidget, public ZqWidget::INotifyReceiver {
 public:
  // Stretched, opacity 1; the menu as wide as the widget, rows of 20 px.
  ZqImageMenuWidget(int32_t id, const ZqRect& rect);
  ~ZqImageMenuWidget() override;

  ZqWidget* Clone(bool deep) const override;
  // The image widget's data and the menu's settings (no items).
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  // Moves the check mark to the item of the new id and makes it current.
  void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) override;
  void OnNotify(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;

  ZqPopupMenuWidget& GetMenu() { return menu_; }
  bool IsMenuOpen() const { return menuOpen_ != 0; }

 private:
  ZqPopupMenuWidget menu_;
  uint8_t menuOpen_ = 0;
};
