// K47CyclePushButton: a push button that steps its own value on every
// press, from the maximum back round to the minimum. It is its own
// listener, so the step comes before the panel hears the value.
#pragma once

#include "gui/widgets/zq_push_button_widget.h"

class K47CyclePushButton : public ZqPushButtonWidget, public ZqWidget::INotifyReceiver {
 public:
  explicit K47CyclePushButton(int32_t id);

  void OnNotify(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
};
