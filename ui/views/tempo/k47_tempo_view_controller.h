// K47TempoViewController: the tempo strip of the main panel ('BPMW'). It
// shows the tempo the engine runs at in the field 'TMPO'; where the host
// drives the tempo the field follows it and both it and the tap button
// 'TAPB' are disabled, otherwise the user types or taps the preset's own
// tempo, which becomes the preset tempo parameter. Both controls hold
// tenths of a BPM (200..2400 for 20..240) and share one value.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "app/framework/qv_view_controller.h"

class K47TapTempoButton;
class YqBasicTimer;
class ZqNumberTextEditWidget;

class K47TempoViewController : public QvViewController {
 public:
  static constexpr uint32_t kRefreshMs = 50;
  static constexpr ZqNotifyCode kRefreshMessage = ZqFourCC("tun!");
  static constexpr int32_t kValueMinimum = 200;
  static constexpr int32_t kValueMaximum = 2400;
  static constexpr float kMinimumBpm = 20.0f;
  static constexpr float kMaximumBpm = 240.0f;
  // Where the real-time status record holds the engine's tempo (f32) and
  // the byte that says the preset's own tempo applies.
  static constexpr uint32_t kStatusTempo = 116;
  static constexpr uint32_t kStatusTempoIsPreset = 120;

  enum Mode : int32_t { kUndecided = 0, kHostTempo = 1, kPresetTempo = 2 };

  // Over the tempo strip, which stays the main panel's (not owned).
  K47TempoViewController(QvApp* app, ZqWidget* panel);
  ~K47TempoViewController() override;

  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  // A forced refresh, then the refresh timer runs.
  void ViewWillAppear() override;
  void WidgetWillBeDestroyed() override;

  // force: host or preset mode is decided again from a fresh status
  // record; otherwise the record the IO bar refreshed last is read.
  void Refresh(bool force);

  Mode GetMode() const { return mode_; }
  ZqNumberTextEditWidget* GetTempoField() const { return field_; }
  K47TapTempoButton* GetTapButton() const { return tap_; }
  YqBasicTimer* GetTimer() const { return timer_; }

 private:
  // The user's tempo (from either control) as the preset tempo.
  void SetPresetTempo(ZqWidget* control);

  ZqNumberTextEditWidget* field_ = nullptr;
  K47TapTempoButton* tap_ = nullptr;
  YqBasicTimer* timer_ = nullptr;  // a child of the panel
  Mode mode_ = kUndecided;
};

// The field's text: "%.1f" in the C locale above 0.1 BPM, else "--.--".
int32_t K47FormatTempo(float bpm, bool flag, char* text, ZqWidget* widget, void* userData);
