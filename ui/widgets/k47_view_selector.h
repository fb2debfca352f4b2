// K47ViewSelector: the page selector. Its highlight, a toggle 'nvbp' with
// image 54 of the image database, moves onto the selected page button,
// over the button's icon rectangle.
#pragma once

#include "gui/widgets/zq_radio_widget.h"

class ZqToggleWidget;

class K47ViewSelector : public ZqRadioWidget {
 public:
  static constexpr uint32_t kHighlightImage = 54;

  explicit K47ViewSelector(int32_t id);
  // The highlight goes with the button that holds it, else with this.
  ~K47ViewSelector() override;

  void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override;

  ZqToggleWidget* GetHighlight() const { return highlight_; }

 private:
  ZqToggleWidget* highlight_;
};
