// K47CabWidget: the cabinet picture. Picture A is the cabinet, picture B
// the microphones over it, which fade out while a microphone is dragged and
// back in afterwards. A channel that plays an impulse response instead of
// the modelled cabinet shows its half at half strength.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_widget_animation.h"

class ZqImage;

class K47CabWidget : public ZqPanelWidget, public ZqWidgetAnimation::AnimationDelegate {
 public:
  static constexpr uint32_t kFadeMs = 250;

  explicit K47CabWidget(int32_t id);
  ~K47CabWidget() override;

  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnAnimationStart(ZqWidgetAnimation* animation) override;
  void OnAnimationStep(ZqWidgetAnimation* animation, double progress) override;
  void OnAnimationStop(ZqWidgetAnimation* animation) override;

  // Starts the fade; without a window the picture takes its end state at
  // once.
  void SetMicDragActive(bool active);
  bool IsMicDragActive() const { return micDragActive_; }
  float GetOverlayOpacity() const { return overlayOpacity_; }

  // Retained; null clears.
  void SetPictureA(ZqImage* image);
  void SetPictureB(ZqImage* image);

  // Set by the cabinet view, which redraws.
  bool channel1UsesIR = false;
  bool channel2UsesIR = false;

 private:
  void DrawPictures(ZqDrawContext& context, float factor);

  float overlayOpacity_ = 1.0f;
  bool micDragActive_ = true;
  ZqImage* pictureA_ = nullptr;
  ZqImage* pictureB_ = nullptr;
  ZqWidgetAnimation* animation_;
};
