// ZqTextMenuWidget (type 'tmnu'): a drop-down selector. It shows the text
// of the selected item of its embedded popup menu with a chevron at its
// right end, drops the menu down below itself on a click, a press gesture
// or Return, and steps through the items with the arrow keys, the wheel
// and an optional up-down beside the text. Its value is the selected
// item's id.
#pragma once

#include "gui/widgets/zq_popup_menu_widget.h"
#include "gui/widgets/zq_text_widget.h"

class ZqImage;
class ZqUpDownWidget;

class ZqTextMenuWidget : public ZqTextWidget, public ZqWidget::INotifyReceiver {
 public:
  // Focusable, takes the wheel and press gestures; any int32 is a value.
  ZqTextMenuWidget(int32_t id, const ZqRect& rect, const ZqFont& font, int32_t textSize, ZqColor textColor,
                   ZqColor fillColor);
  ~ZqTextMenuWidget() override;

  ZqWidget* Clone(bool deep) const override;
  // The menu's items come along.
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  void SetBorderColor(ZqColor color, bool redraw) override;
  bool CanScroll(ZqPoint contentSize, uint32_t flags) const override;
  void ReloadImages() override;
  // Checks and selects the item with the value's id; its text is shown
  // ("" when no item has it, the value kept all the same).
  void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnPressBegin(const ZqGesture& gesture) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseWheel(ZqPoint point, int32_t delta, uint8_t modifiers) override;
  void OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) override;
  // The up-down's value never reaches the owner: its clicks step the menu.
  void Notify(ZqNotifyCode code, ZqWidget* sender, void* data) override;
  // Left of the chevron and beside the up-down.
  ZqRect GetTextRect() const override;
  // The widget's width, left-aligned.
  virtual int32_t GetMenuWidth(uint8_t* leftAligned);

  // The menu's choice or cancel.
  void OnNotify(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;

  // False without items or a root.
  bool OpenMenu();
  bool IsMenuOpen() const { return menuOpen_ != 0; }
  ZqPopupMenuWidget& GetMenu() { return menu_; }
  // One reference is held; null draws the triangle.
  void SetChevronImage(ZqImage* image);
  void SetChevron(int32_t margin, int32_t size);
  // false: keys, wheel and buttons step the other way.
  void SetNaturalDirection(bool natural) { naturalDirection_ = natural ? 1 : 0; }
  // 0 hides the up-down.
  void SetButtonWidth(int32_t width);
  // 2 puts the buttons on the right, anything else on the left.
  void SetButtonPosition(int32_t position);
  void UpdateLayout();
  ZqUpDownWidget* GetUpDown() const { return upDown_; }

 private:
  // In the natural direction (forward) or against it; true when an item
  // was found.
  bool Step(bool forward);
  ZqRect BesideUpDown() const;

  ZqPopupMenuWidget menu_;
  uint8_t menuOpen_ = 0;
  ZqUpDownWidget* upDown_ = nullptr;  // owned through the tree
  int32_t chevronMargin_ = 10;
  int32_t chevronSize_ = -1;
  ZqImage* chevronImage_ = nullptr;
  uint8_t naturalDirection_ = 1;
  uint8_t buttonsOnLeft_ = 1;
};
