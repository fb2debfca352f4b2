// K47IOBarViewController: the input/output bar ("app-iobar.xml"): the two
// level knobs of the IO bar table, and the input and output meters, which
// it shows from the processor's real-time status on every 10 ms tick,
// also while no audio runs.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_four_cc.h"
#include "ui/views/param/k47_param_view_controller.h"

class K47MeterWidget;

class K47IOBarViewController : public K47ParamViewController {
 public:
  static constexpr uint32_t kMeterTimerId = ZqFourCC("metr");
  static constexpr uint32_t kMeterIntervalMs = 10;

  // Over the bar's panel, already loaded (not owned); the meters run at once.
  K47IOBarViewController(QvApp* app, ZqWidget* panel);
  ~K47IOBarViewController() override;

  void ViewDidAppear() override;
  void WidgetWillBeDestroyed() override;
  void OnTimerFired(YqBasicTimer2* timer) override;

  // One update: the status copy refreshed, both meters fed from it.
  void UpdateMeters();

  K47MeterWidget* GetInputMeter() const { return input_; }
  K47MeterWidget* GetOutputMeter() const { return output_; }
  YqBasicTimer2* GetMeterTimer() const { return meterTimer_; }

 private:
  K47MeterWidget* input_ = nullptr;
  K47MeterWidget* output_ = nullptr;
  YqBasicTimer2* meterTimer_ = nullptr;
};
