/*
 * Steps the button's value by one on each press notice from itself, going from the maximum back to
 * the minimum.
 */
#include "ui/widgets/k47_cycle_push_button.h"

#include "gui/toolkit/core/zq_four_cc.h"

K47CyclePushButton::K47CyclePushButton(int32_t id) : ZqPushButtonWidget(id) { SetListener(this); }

void K47CyclePushButton::OnNotify(ZqNotifyCode code, ZqWidget* sender, void*, void*) {
  if (code != ZqFourCC("!bp_") || sender != this) return;
  const int32_t value = GetValue();
  const int32_t next = value >= GetMaximum() ? GetMinimum() : value + 1;
  SetValue(next, ZqFourCC("!avc"), true);
}
