// ZqStatusBarWidget (type 'stat'): a level bar. Over its background it
// fills its bar rectangle from the left in proportion to the value within
// the range, with a colour, an image, or an image tiled along the fill.
#pragma once

#include "gui/toolkit/core/zq_widget.h"

class ZqStatusBarWidget : public ZqWidget {
 public:
  // 1 x 1, transparent.
  explicit ZqStatusBarWidget(int32_t id);
  ~ZqStatusBarWidget() override;

  ZqWidget* Clone(bool deep) const override;
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  // The bar image, then the widget's own.
  void ReloadImages() override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;

  // An empty rectangle is the whole widget. None of these redraws.
  void SetBarRect(const ZqRect& rect) { barRect_ = rect; }
  // Retained; tile repeats the whole image along the fill.
  void SetBarImage(ZqImage* image, bool tile);
  void SetBarColor(ZqColor color) { barColor_ = color; }
  const ZqRect& GetBarRect() const { return barRect_; }
  ZqImage* GetBarImage() const { return barImage_; }
  // The filled width of the bar rectangle: 0 for an empty range.
  int32_t GetFilledWidth() const;
  // Where the bar grows.
  ZqRect GetGrowRect() const;

 private:
  ZqRect barRect_{0, 0, 1, 1};
  ZqImage* barImage_ = nullptr;
  uint8_t tileBarImage_ = 1;
  ZqColor barColor_;
};
