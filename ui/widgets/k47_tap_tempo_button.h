// K47TapTempoButton ('TAPB'): the tempo view's tap button. Each primary
// press taps the estimator on the core's millisecond clock; a tempo it
// measures becomes the button's value, set as the user's ('!avc'), which
// the value link carries to the tempo field. Its int value is tenths of a
// BPM (200..2400 shown as 20..240) until its view says otherwise.
#pragma once

#include "gui/widgets/zq_push_button_widget.h"
#include "ui/widgets/tap_tempo/k47_tap_tempo_estimator.h"

class K47TapTempoButton : public ZqPushButtonWidget {
 public:
  static constexpr int32_t kValueMinimum = 200;
  static constexpr int32_t kValueMaximum = 2400;

  explicit K47TapTempoButton(int32_t id);

  // A value from outside is also the tempo the next tap is compared with.
  void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;

  const K47TapTempoEstimator& GetEstimator() const { return estimator_; }

 private:
  K47TapTempoEstimator estimator_;
};
