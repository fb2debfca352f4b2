// K47FillSliderWidget: a slider with a coloured bar from an origin value to
// its thumb. From 0 on a range across 0 the bar grows either way from the
// middle; from the range minimum (the sentinel) it runs from the track's
// end as a rounded bar.
#pragma once

#include <cstdint>
#include <limits>

#include "gui/widgets/zq_slider_widget.h"

class K47FillSliderWidget : public ZqSliderWidget {
 public:
  static constexpr int32_t kFromMinimum = std::numeric_limits<int32_t>::min();

  K47FillSliderWidget(int32_t id, int32_t fillOrigin);

  void Draw(ZqDrawContext& context, const ZqRect& clip) override;

  // The bar's rectangle for the current value; empty when the value sits
  // on the origin.
  ZqRect GetFillRect() const;
  int32_t GetFillOrigin() const { return fillOrigin_; }
  ZqColor fillColor;

 private:
  int32_t fillOrigin_;
};
