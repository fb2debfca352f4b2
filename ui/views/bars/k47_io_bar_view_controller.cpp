#include "ui/views/bars/k47_io_bar_view_controller.h"

#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "ui/tables/k47_fixed_tables.h"
#include "ui/views/bars/k47_status_meters.h"
#include "ui/widgets/k47_meter_widget.h"

namespace {

K47MeterWidget* FindMeter(ZqWidget* panel, const char (&id)[5]) {
  return panel ? dynamic_cast<K47MeterWidget*>(panel->FindWidgetById(static_cast<int32_t>(ZqFourCC(id))))
               : nullptr;
}

void GiveBarImages(K47MeterWidget* meter, int32_t stereo, int32_t mono) {
  if (!meter) return;
  ZqImageDB* images = ZqImageDB::Instance();
  meter->SetBarImages(images->GetImage(stereo), images->GetImage(mono), ZqColor());
}

}  // namespace

K47IOBarViewController::K47IOBarViewController(QvApp* app, ZqWidget* panel)
    : K47ParamViewController(app, panel, kNoGroup, K47IoBarRows().rows,
                             static_cast<uint32_t>(K47IoBarRows().count)) {
  if (!panel) return;
  input_ = FindMeter(panel, "imtr");
  output_ = FindMeter(panel, "omtr");
  GiveBarImages(input_, kK47InputMeterStereoImage, kK47InputMeterMonoImage);
  GiveBarImages(output_, kK47OutputMeterStereoImage, kK47OutputMeterMonoImage);
  // A count that fires on the tick after its interval, so one update per
  // 10 ms tick: the meters' fall and hold are reckoned in updates of 10 ms.
  meterTimer_ = new YqBasicTimer2(panel, this, kMeterTimerId, kMeterIntervalMs, false);
  meterTimer_->Start();
}

K47IOBarViewController::~K47IOBarViewController() {
  delete meterTimer_;
}

void K47IOBarViewController::ViewDidAppear() {
  K47ParamViewController::ViewDidAppear();
  // A panel that joined its window only after the controller was made had
  // no root to tick the timer then; registering again is harmless.
  if (meterTimer_) meterTimer_->Start();
}

void K47IOBarViewController::WidgetWillBeDestroyed() {
  // The timer stands on the panel's root and goes before the panel does.
  delete meterTimer_;
  meterTimer_ = nullptr;
  input_ = output_ = nullptr;
  K47ParamViewController::WidgetWillBeDestroyed();
}

void K47IOBarViewController::OnTimerFired(YqBasicTimer2* timer) {
  if (timer == meterTimer_) {
    UpdateMeters();
    return;
  }
  K47ParamViewController::OnTimerFired(timer);
}

void K47IOBarViewController::UpdateMeters() {
  QvVarnholtApp* app = GetProductApp();
  if (!app) return;
  app->RefreshRealTimeStatus();
  const QvRealTimeStatus& status = app->GetRealTimeStatus();
  if (input_) K47FeedMeter(input_, K47ReadMeterEntry(status, kK47StatusInputMeterAt));
  if (output_) K47FeedMeter(output_, K47ReadMeterEntry(status, kK47StatusOutputMeterAt));
}
