// ZqRadioWidget (type 'rdio'): a group of radio buttons whose value is the
// index of the one that is on. It turns the others off, sends its buttons'
// begin and end notifications as its own, and moves the selection with
// the arrow, page, minus and equals keys. The mouse passes through it to
// the buttons; the keyboard focus stays on the group.
#pragma once

#include "gui/toolkit/core/zq_array.h"
#include "gui/toolkit/core/zq_panel_widget.h"

class ZqRadioButtonWidget;

class ZqRadioWidget : public ZqPanelWidget {
 public:
  ZqRadioWidget(int32_t id, const ZqRect& rect, ZqColor fillColor);
  explicit ZqRadioWidget(int32_t id);

  ZqWidget* Clone(bool deep) const override;
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  // An index outside the range is ignored.
  void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override;
  void OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) override;
  void Notify(ZqNotifyCode code, ZqWidget* sender, void* data) override;

  // Appended as the next index: its id becomes index - 65536, it becomes a
  // child, and the range grows to cover it. -> button
  ZqRadioButtonWidget* AddButton(ZqRadioButtonWidget* button);
  int32_t GetButtonCount() const { return buttons_.Count(); }
  // Null past the end.
  ZqRadioButtonWidget* GetButton(int32_t index) const;

 private:
  int32_t IndexOf(const ZqWidget* widget) const;

  // Owned through the widget tree.
  ZqArray<ZqRadioButtonWidget*> buttons_;
};
