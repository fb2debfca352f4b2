// ZqImageWidget (type 'imag'): one frame of a frame strip; the value is
// the frame index (0 .. frames - 1), so that setting it drives LEDs,
// indicators and animations. It draws no background and no border.
#pragma once

#include "gui/toolkit/core/zq_widget.h"

class ZqImageWidget : public ZqWidget {
 public:
  // Transparent, no image yet; scaleMode a ZqImageScaleMode.
  ZqImageWidget(int32_t id, const ZqRect& rect, float opacity, int32_t scaleMode);
  // One frame of image in size at point, id '!chv'; image retained.
  ZqImageWidget(ZqPoint point, ZqImage* image, float opacity);
  ~ZqImageWidget() override;

  ZqWidget* Clone(bool deep) const override;
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  // The range follows the strip's frames.
  void SetImage(ZqImage* image, bool redraw) override;
  bool IsOpaque() const override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  // The value; subclasses map values to frames. Out of range draws frame 0.
  virtual int32_t GetFrameIndex() const;

  void SetOpacity(float opacity);
  float GetOpacity() const { return opacity_; }
  // What Draw uses: the opacity, halved while not enabled.
  float GetDrawOpacity() const;
  // The frame Draw shows.
  int32_t GetDrawnFrame() const;

 private:
  void ApplyRange();

  float opacity_ = 1.0f;
};
