// K47ClipElement ('clip'): a channel's clip lamp, lit from the last clip
// flag until its hold timer ends; at rest it shows its own fill, the off
// colour.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"
#include "ui/widgets/k47_meter_config.h"

class YqBasicTimer;

class K47ClipElement : public ZqPanelWidget {
 public:
  explicit K47ClipElement(const K47MeterConfig& config);

  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  // Only the end of its own hold reaches it (and redraws it dark); nothing
  // from the lamp goes further up.
  void Notify(ZqNotifyCode code, ZqWidget* sender, void* data) override;

  // A set flag lights the lamp (again) for the whole hold; true when it was
  // dark before.
  bool Trigger(bool clipped);
  bool IsLit() const;
  YqBasicTimer* GetHoldTimer() const { return holdTimer_; }

 private:
  ZqColor onColor_;
  YqBasicTimer* holdTimer_;
};
