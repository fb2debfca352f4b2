// K47TunerNeedle ('NEDL' inside 'TUNR'): the needle display. Its value
// (-500..500) places the pointer 'TNDL' across the panel, centred on the
// value's place; a small triangle in the tuner colour marks the middle,
// drawn where the hidden 'TMID' child lies.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"

class K47TunerNeedle : public ZqPanelWidget {
 public:
  static constexpr int32_t kSpan = 500;

  explicit K47TunerNeedle(int32_t id);

  void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override;
  // The middle mark goes over the children, under the disabled veil.
  void DrawOverlay(ZqDrawContext& context) override;
  void OnWindowEvent(uint32_t code) override;

  ZqWidget* GetPointer() const { return pointer_; }
  ZqWidget* GetMiddle() const { return middle_; }

 private:
  ZqWidget* pointer_ = nullptr;
  ZqWidget* middle_ = nullptr;
};
