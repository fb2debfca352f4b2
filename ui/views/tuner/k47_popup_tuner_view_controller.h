// K47PopupTunerViewController: the tuner popup ("panel-tuner-popup.xml").
// While it is shown the processor's tuner runs, the output is muted as the
// preferences say, and every 20 ms the note, its flat and sharp indicators
// and a needle or a strobe ('TYPE' picks) show the real-time status's
// reading. 'MUTE' switches the output mute while it is open.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "gui/toolkit/draw/zq_color.h"
#include "ui/views/popup/k47_popup_view_controller.h"

class K47TunerNeedle;
class K47TunerNote;
class K47TunerStrobe;
class YqBasicTimer;
class ZqRadioWidget;
class ZqToggleWidget;

class K47PopupTunerViewController : public K47PopupViewController {
 public:
  static constexpr const char* kPanelFile = "panel-tuner-popup.xml";
  static constexpr uint32_t kRefreshMs = 20;
  static constexpr ZqNotifyCode kRefreshMessage = ZqFourCC("tun!");
  // The requests' kind, as the processor's settings take them.
  static constexpr int32_t kRequestKind = 5;
  static constexpr int32_t kDefaultReference = 440;
  static constexpr int32_t kMinReference = 400;
  static constexpr int32_t kMaxReference = 480;
  // Readings within this of the note light both indicators.
  static constexpr int32_t kCloseDeviation = 20;
  // The frame's arrow stands this far right of its middle.
  static constexpr int32_t kArrowOffset = 20;
  // The modal layer's shade under the popup, and its flags.
  static constexpr ZqColor kShade{0x00, 0x00, 0x00, 0x90};
  static constexpr uint8_t kShadeLayerFlags = 1;

  explicit K47PopupTunerViewController(QvApp* app);

  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  // The preferences read, the tuner on, the mute and the reference sent and
  // the timer started; a refused start leaves the empty reading.
  void ViewWillAppear() override;
  // Mute off, tuner off, timer stopped.
  void ViewDidDisappear() override;
  void WidgetWillBeDestroyed() override;

  // On a shaded modal layer, the frame's arrow tip centred under anchor.
  void ShowBelow(ZqWidget* anchor);
  // One refresh from the app's status record.
  void Refresh();
  void ShowReading(int32_t note, int32_t deviation);
  // No note, no indicators, the active display cleared.
  void ShowEmptyReading();

  bool IsRunning() const { return running_; }
  YqBasicTimer* GetTimer() const { return timer_; }
  K47TunerNote* GetNote() const { return note_; }
  K47TunerNeedle* GetNeedle() const { return needle_; }
  K47TunerStrobe* GetStrobe() const { return strobe_; }

 private:
  // A processor setting through the bridge. -> its result, -1 without one.
  int32_t Send(int32_t id, const QvVariant& value);
  void PostFailure(const QvString& text, int32_t error);
  bool StrobeShown() const;

  ZqToggleWidget* mute_ = nullptr;
  ZqRadioWidget* type_ = nullptr;
  K47TunerNeedle* needle_ = nullptr;
  K47TunerStrobe* strobe_ = nullptr;
  K47TunerNote* note_ = nullptr;
  YqBasicTimer* timer_ = nullptr;  // a child of the frame
  bool running_ = false;
};
