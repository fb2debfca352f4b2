/*
 * Keeps one highlight widget and hands it from button to button as the value changes. A value
 * without a button leaves the highlight where it is, but still reaches the radio widget.
 */
#include "ui/widgets/k47_view_selector.h"

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/zq_toggle_widget.h"

K47ViewSelector::K47ViewSelector(int32_t id)
    : ZqRadioWidget(id),
      highlight_(new ZqToggleWidget(static_cast<int32_t>(ZqFourCC("nvbp")), ZqRect(),
                                    ZqImageDB::Instance()->GetImage(kHighlightImage))) {}

K47ViewSelector::~K47ViewSelector() {
  // Once a button holds the highlight, deleting it here as well would free it twice.
  if (!highlight_->GetParent()) delete highlight_;
}

void K47ViewSelector::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  if (value >= 0 && value < GetButtonCount()) {
    if (ZqRadioButtonWidget* button = GetButton(value)) {
      // Taken off the old button first, as a widget has one parent at a time.
      if (ZqWidget* parent = highlight_->GetParent()) parent->RemoveChild(highlight_, true);
      highlight_->SetBounds(button->GetIconRect(), false);
      button->AddChild(highlight_, true);
    }
  }
  ZqRadioWidget::SetValue(value, code, redraw);
}
