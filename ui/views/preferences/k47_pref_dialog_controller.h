// K47PrefDialogController: the plug-in's preferences dialog over
// "plugin-settings-view.xml". It edits the user impulse-response folder
// (typed, or chosen in the folder picker), the tuner's reference
// frequency, tuner type and mute, and whether the utility drawer opens.
// Every change is stored at once; the reference also goes to the
// processor. OK and Cancel both just close: nothing is undone. Each
// opening reads every setting with its default and writes it back, so the
// preferences file holds all five with their types after the first.
//
// UI thread; FileDlgCompleted may come from the picker's side.
#pragma once

#include <atomic>
#include <cstdint>

#include "app/framework/qv_zq_dialog_controller.h"
#include "gui/toolkit/core/zq_four_cc.h"

class QvVarnholtApp;
class ZqRadioWidget;
class ZqTextEditWidget;
class ZqToggleWidget;

// The reference frequency's text: rounded half up to whole hertz, "%d Hz"
// with the unit, "%d" without.
int32_t K47FormatReferenceFrequency(float hz, bool withUnit, char* text, ZqWidget* widget, void* userData);

class K47PrefDialogController : public QvZqDialogController,
                                public QvZqDialogController::ICompletionDelegate {
 public:
  static constexpr const char* kPanelXml = "plugin-settings-view.xml";
  static constexpr int32_t kPathId = static_cast<int32_t>(ZqFourCC("ipth"));
  static constexpr int32_t kBrowseId = static_cast<int32_t>(ZqFourCC("irpb"));
  static constexpr int32_t kTunerTypeId = static_cast<int32_t>(ZqFourCC("mode"));
  static constexpr int32_t kTunerMuteId = static_cast<int32_t>(ZqFourCC("mute"));
  static constexpr int32_t kReferenceId = static_cast<int32_t>(ZqFourCC("freq"));
  static constexpr int32_t kDrawerId = static_cast<int32_t>(ZqFourCC("open"));
  static constexpr int32_t kTitleId = static_cast<int32_t>(ZqFourCC("titl"));
  // The processor's tuner reference, set as an int of the settings kind.
  static constexpr uint32_t kReferenceParamId = 0x20008;
  // The picker's id and the pending mark while it is open.
  static constexpr int32_t kFolderPickerId = 2;
  static constexpr int32_t kFolderPickerPending = 101;
  static constexpr int32_t kDefaultReference = 440;
  // The reference's range where the panel has no frequency control.
  static constexpr int32_t kReferenceLow = 400;
  static constexpr int32_t kReferenceHigh = 480;

  explicit K47PrefDialogController(QvVarnholtApp* app);

  // Return from the focused widget is kept from the base (a path being
  // typed never closes the dialog); user changes are stored; the browse
  // button opens the folder picker.
  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  // Only while the panel is attached; a picker answer for a closed dialog
  // is dropped with its pending mark.
  void HandleUIEvent(const QvUIEvent& event) override;
  void FileDialogCompleted(int32_t dlgID, const QvFileList& files) override;
  // A cancelled or failed picker clears the pending mark at once.
  void FileDlgCompleted(int32_t dlgID, bool ok, RwDialog::FileDlgResult* result) override;
  // Finds the controls and loads them from the preferences; true.
  bool AttachDialogWidget(ZqWidget* panel) override;
  // Saves the preferences file and lets the panel go.
  void DetachDialogWidget() override;

  void DialogControllerCompleted(QvZqDialogController*, int32_t) override {}

  bool IsAttached() const { return attached_; }
  int32_t GetPendingFileDialog() const { return pending_.load(); }

 private:
  void LoadControls();
  // The stored reference, replaced by the default (and written back) when
  // outside the control's range.
  int32_t LoadReference();
  void StoreReference();
  void OpenFolderPicker();
  QvVarnholtApp* ProductApp() const { return app_; }

  QvVarnholtApp* app_;
  bool attached_ = false;
  ZqTextEditWidget* path_ = nullptr;
  ZqWidget* browse_ = nullptr;
  ZqRadioWidget* tunerType_ = nullptr;
  ZqToggleWidget* tunerMute_ = nullptr;
  ZqWidget* reference_ = nullptr;  // any value control
  ZqToggleWidget* drawer_ = nullptr;
  std::atomic<int32_t> pending_{0};
};
