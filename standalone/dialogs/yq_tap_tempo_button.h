// YqTapTempoButton ('tapt'): the audio settings' host-tempo button. Taps
// estimate a tempo from up to three intervals, the wheel moves it by 0.1
// BPM, and holding it for half a second or a right click opens a number
// field over it for typing. Every new tempo goes upward as '!cu0' carrying
// the tempo as a float.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "ui/widgets/tap_tempo/k47_tap_tempo_estimator.h"

class YqBasicTimer;
class ZqNumberTextEditWidget;

class YqTapTempoButton : public ZqPushButtonWidget {
 public:
  static constexpr int32_t kId = ZqFourCC("tapt");
  static constexpr int32_t kFieldId = ZqFourCC("tedt");
  // data: the new tempo as a float.
  static constexpr ZqNotifyCode kTempoChanged = ZqFourCC("!cu0");
  static constexpr float kMinTempo = K47TapTempoEstimator::kDefaultMinimum;
  static constexpr float kMaxTempo = K47TapTempoEstimator::kDefaultMaximum;
  static constexpr uint32_t kHoldMs = 500;

  YqTapTempoButton();

  // "%.1f" above 0.1 BPM, else "--.--".
  static void FormatTempo(float tempo, char* text, int32_t size);

  void SetTempo(bool external, float tempo, bool redraw);
  // timeMs: the press's time on the root's clock.
  void Tap(uint32_t timeMs);
  float GetTempo() const { return tempo_; }
  ZqNumberTextEditWidget* GetField() const { return field_; }
  YqBasicTimer* GetHoldTimer() const { return holdTimer_; }

  void OnWindowEvent(uint32_t code) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseWheel(ZqPoint point, int32_t delta, uint8_t modifiers) override;
  void Notify(ZqNotifyCode code, ZqWidget* sender, void* data) override;

 private:
  void CreateChildren();
  void OpenField();
  void SendTempo();
  uint32_t Now() const;

  float tempo_ = 0;
  K47TapTempoEstimator estimator_;
  ZqNumberTextEditWidget* field_ = nullptr;  // owned through the tree
  YqBasicTimer* holdTimer_ = nullptr;        // owned through the tree
  bool external_ = false;
};
