// K47MeterWidget: a level meter of one to three channels ('imtr' and
// 'omtr' of the IO bar), each channel a well with its bar, peak line and
// clip lamp, and a strip of dB labels after (or before) the wells. Its
// owner feeds it a level and a clip flag per channel on every update; the
// meter does the ballistics. A single channel shown on a meter of more
// takes the space of two wells and the mono bar picture.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_panel_widget.h"
#include "ui/widgets/k47_meter_config.h"

class K47MeterLabels;
class K47MeterWell;

class K47MeterWidget : public ZqPanelWidget {
 public:
  static constexpr uint32_t kMaxChannels = 3;

  // channelCount is held to 1..3.
  K47MeterWidget(int32_t id, const K47MeterConfig& config, uint32_t channelCount = 2);
  ~K47MeterWidget() override;

  void ReloadImages() override;

  // Shows the first n wells (at most all of them).
  void SetChannelCount(uint32_t n);
  // Ignored for an index at or past the channel count.
  void SetChannelLevel(uint32_t index, float dB, bool clip);
  // Both retained; a meter showing one channel uses the mono picture when
  // both are given; without pictures the bars take the colour.
  void SetBarImages(ZqImage* stereo, ZqImage* mono, ZqColor fallback);

  uint32_t GetChannelCount() const { return channelCount_; }
  uint32_t GetShownChannels() const { return shownChannels_; }
  // Null past the channel count.
  K47MeterWell* GetWell(uint32_t index) const { return index < channelCount_ ? wells_[index] : nullptr; }
  // Null without a label strip.
  K47MeterLabels* GetLabels() const { return labels_; }

 private:
  // The place of well i as the layout leaves it: along the meter at its
  // row (column when vertical).
  ZqRect WellRect(uint32_t index, uint32_t span) const;
  ZqImage* ImageForShown() const;

  bool vertical_;
  int32_t thickness_;
  int32_t gap_;
  int32_t wellOffset_;
  uint32_t channelCount_;
  uint32_t shownChannels_;
  K47MeterWell* wells_[kMaxChannels] = {};
  K47MeterLabels* labels_ = nullptr;
  ZqImage* stereoImage_ = nullptr;
  ZqImage* monoImage_ = nullptr;
};
