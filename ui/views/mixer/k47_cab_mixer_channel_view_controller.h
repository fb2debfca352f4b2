// K47CabMixerChannelViewController: one channel strip of the cabinet/mixer
// page ('ch_1' or 'ch_2'). It switches the channel between its cabinet
// microphone and a user impulse response ('MODT'), shows the microphone's
// or the IR's name ('IRSL') and opens the fitting picker from it, steps
// through microphones or IRs ('PMIC', 'NMIC'), loads the IR its picker
// chooses, reports the IRs of a loaded preset that are missing, and carries
// the channel's mixer controls through its parameter view base. Whatever
// moves the microphone picture refreshes the cabinet view.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "gui/toolkit/draw/zq_color.h"
#include "ui/views/cabinet/k47_mic_select_view_controller.h"
#include "ui/views/param/k47_param_view_controller.h"

class K47CabViewController;
class K47IRSelectViewController;
class K47MixerViewController;
class ZqPushButtonWidget;
class ZqTextWidget;
class ZqToggleWidget;

class K47CabMixerChannelViewController : public K47ParamViewController,
                                         public K47MicSelectViewController::IOwner {
 public:
  static constexpr uint32_t kRowCount = 9;
  static constexpr ZqColor kNormalColor = ZqColor(0x8d, 0x76, 0x6b, 0xff);
  static constexpr ZqColor kErrorColor = ZqColor(0xff, 0x00, 0x00, 0xff);
  static constexpr ZqColor kNoIRColor = ZqColor(0x80, 0x80, 0x80, 0xff);
  static constexpr ZqColor kPremiumColor = ZqColor(0xb8, 0xa2, 0x61, 0xff);
  static constexpr const char* kNoIRText = "(No IR)";

  // cabView and mixer may be null (not owned); channel 0 or 1; rows: the
  // channel's nine rows.
  K47CabMixerChannelViewController(QvApp* app, K47CabViewController* cabView, K47MixerViewController* mixer,
                                   ZqWidget* widget, int32_t channel, const K47ControlRow* rows);
  ~K47CabMixerChannelViewController() override;

  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  // Creates the IR picker the first time, then every control read again.
  void ViewWillAppear() override;
  void HandleUIEvent(const QvUIEvent& event) override;

  // The source read again and shown.
  void RefreshSource();
  // source 0 microphone, 1 impulse response.
  void UpdateSourceDisplay(int32_t source) override;

  int32_t GetChannel() const { return channel_; }
  K47MicSelectViewController* GetMicPicker() const { return micPicker_; }
  K47IRSelectViewController* GetIRPicker() const { return irPicker_; }
  bool IsReportArmed() const { return reportArmed_; }

 private:
  uint32_t SourceId() const { return channel_ == 0 ? 0x400 : 0x500; }
  uint32_t MicId() const { return channel_ == 0 ? 0x401 : 0x501; }
  uint32_t AngleId() const { return channel_ == 0 ? 0x404 : 0x504; }
  uint32_t IRId() const { return channel_ == 0 ? 0x600 : 0x700; }
  uint32_t FilterId() const { return channel_ == 0 ? 0x601 : 0x701; }
  void RefreshCabinet();
  int32_t CurrentSource() const;
  void OnNamePressed(uint8_t modifiers);
  // Event 10 for this channel: the chosen file loaded through the editor.
  void LoadChosenIR(const QvString& fullPath);
  // The missing-IR report (event 30), at most once per preset load.
  void ReportMissing(int32_t thisResult, const QvString& thisPath, int32_t otherResult,
                     const QvString& otherPath);
  // The name field's value field follows its text, fitted to it.
  void FitLinkedField(const char* text, bool show);

  int32_t channel_;
  K47CabViewController* cabView_;
  K47MixerViewController* mixer_;
  ZqToggleWidget* source_ = nullptr;                 // 'MODT'
  ZqTextWidget* name_ = nullptr;                     // 'IRSL'
  ZqToggleWidget* filter_ = nullptr;                 // 'HPFB'
  ZqPushButtonWidget* previous_ = nullptr;           // 'PMIC'
  ZqPushButtonWidget* next_ = nullptr;               // 'NMIC'
  ZqToggleWidget* angle_ = nullptr;                  // 'ANGL'
  K47MicSelectViewController* micPicker_ = nullptr;  // a child controller
  K47IRSelectViewController* irPicker_ = nullptr;    // a child controller
  bool reportArmed_ = true;
};
