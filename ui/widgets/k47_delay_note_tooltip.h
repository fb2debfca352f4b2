// K47DelayNoteTooltip: the tooltip beside a delay's time knob that shows the
// note value of the time; its value picks the frame of its 'note' image.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"

class K47DelayNoteTooltip : public ZqPanelWidget {
 public:
  explicit K47DelayNoteTooltip(int32_t id);

  void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override;
  void OnWindowEvent(uint32_t code) override;

  ZqWidget* GetNote() const { return note_; }

 private:
  // The skin's 'note' image, found once the skin is loaded.
  ZqWidget* note_ = nullptr;
};
