// K47AnimationWidget: an image that plays its frame strip in a loop while it
// animates, one frame per 26 ms at most however often the root ticks.
#pragma once

#include "gui/widgets/zq_image_widget.h"

class K47AnimationWidget : public ZqImageWidget {
 public:
  static constexpr uint32_t kFrameMilliseconds = 26;

  explicit K47AnimationWidget(int32_t id);

  // Steps to the next frame, wrapping to 0 after the last, once the frame
  // time has passed since the last step (the clock may wrap round).
  void OnTimer(uint32_t milliseconds) override;

  // Starts or stops the ticks. These hide the base's byte of the same name,
  // which marks a widget being moved by an animation: a different thing.
  void SetAnimating(bool on);
  bool IsAnimating() const { return animating_; }
  uint32_t GetLastStepTime() const { return lastStepTime_; }

 private:
  uint32_t lastStepTime_ = 0;
  bool animating_ = false;
};
