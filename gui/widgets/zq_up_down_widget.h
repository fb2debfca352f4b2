// ZqUpDownWidget (type 'updn'): the spin control, a panel of two
// auto-repeating arrow buttons ('!upb' on top, '!dnb' below) that step its
// value by 1. A held arrow sends '!vcb', one '!avc' per click or repeat
// while the value can move, and '!vce', all from the up-down. It stands
// alone, or beside a number edit field or a text menu, inside whose border
// it then sits.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"

class ZqImage;
class ZqScrollButton;

class ZqUpDownWidget : public ZqPanelWidget {
 public:
  // Both buttons filled with buttonFill, their arrows in arrowColor, and
  // pressed in pressedFill with pressedArrowColor.
  ZqUpDownWidget(int32_t id, const ZqRect& rect, ZqColor borderColor, ZqColor buttonFill, ZqColor arrowColor,
                 ZqColor pressedFill, ZqColor pressedArrowColor);
  // Id 0, plain arrow buttons.
  ZqUpDownWidget(const ZqRect& rect, ZqColor borderColor);

  ZqWidget* Clone(bool deep) const override;
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  // The border is the buttons': both get it, and the layout follows.
  void SetBorderColor(ZqColor color, bool redraw) override;
  void SetBorderWidth(int32_t width, bool redraw) override;
  bool HasBorder() const override;
  void SetBounds(const ZqRect& rect, bool redraw) override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  // The buttons' clicks, repeats, presses and releases step the value and
  // bracket the gesture; every notification then goes on unchanged.
  void Notify(ZqNotifyCode code, ZqWidget* sender, void* data) override;

  // Half the height each; bordered buttons overlap by one line, unbordered
  // ones give the odd pixel to the lower button.
  void LayoutButtons();

  // Each for both buttons.
  void SetButtonHiliteState(ZqColor fill, ZqColor textColor);
  void SetButtonActiveState(ZqColor fill, ZqColor textColor);
  void SetButtonColors(ZqColor fill, ZqColor arrowColor);
  void SetButtonImages(ZqImage* up, ZqImage* down);
  void SetButtonCornerRadius(int32_t radius);
  void SetArrowSize(int32_t size);
  void SetAutoRepeat(bool on);
  void SetRepeatTiming(int32_t delay, int32_t interval);

  ZqScrollButton* GetUpButton() const { return upButton_; }
  ZqScrollButton* GetDownButton() const { return downButton_; }

 private:
  // The two buttons as children, with their ids, arrows, repeat and layout.
  void MakeButtons(ZqColor fill, ZqColor arrowColor);
  void AdoptButton(ZqScrollButton* button, bool top);
  // Inside a bordered number edit field or text menu, the parent's border
  // width as the margins that keep the buttons inside its frame.
  void FitParentBorder();

  // Owned through the tree.
  ZqScrollButton* upButton_ = nullptr;
  ZqScrollButton* downButton_ = nullptr;
};
