/*
 * Runs the preferences dialog: it fills the controls from the app's preferences and writes each
 * user change back at once, with no confirming step. Attaching finds the widgets, loads them and
 * only then sets attached_; detaching saves the preferences and clears that mark. The folder
 * picker answers later through UI events, so pending_ records that an answer is expected, and an
 * answer that comes after the dialog has closed is dropped.
 */
#include "ui/views/preferences/k47_pref_dialog_controller.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/product/qv_varnholt_app.h"
#include "engine/interface/torsacore.h"
#include "foundation/qv_preferences.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_text_edit_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"

namespace {

// A null app gives an empty title. The English format stands in when the key has no translation.
QvString MakeTitle(QvApp* app) {
  QvString title;
  if (app)
    app->FormatLocalizedString(title, "dlgtitle.prefs", "%s Preferences", app->GetProductName().CStr());
  return title;
}

}  // namespace

// Adding 0.5 before the cast rounds positive values to the nearest whole: 440.6 becomes 441.1 and
// then 441. text must have room for kZqValueTextSize characters.
int32_t K47FormatReferenceFrequency(float hz, bool withUnit, char* text, ZqWidget*, void*) {
  const int32_t whole = static_cast<int32_t>(hz + 0.5f);
  return std::snprintf(text, kZqValueTextSize, withUnit ? "%d Hz" : "%d", whole);
}

K47PrefDialogController::K47PrefDialogController(QvVarnholtApp* app)
    : QvZqDialogController(app, MakeTitle(app), kPanelXml), app_(app) {}

// The fields are cleared first, so a second attach cannot keep pointers into an earlier panel. A
// widget that is not found, or is of another type where a cast is used, stays null, and the code
// below checks for that.
bool K47PrefDialogController::AttachDialogWidget(ZqWidget* panel) {
  attached_ = false;
  path_ = nullptr;
  browse_ = nullptr;
  tunerType_ = nullptr;
  tunerMute_ = nullptr;
  reference_ = nullptr;
  drawer_ = nullptr;
  QvZqDialogController::AttachDialogWidget(panel);
  if (panel) {
    path_ = dynamic_cast<ZqTextEditWidget*>(panel->FindWidgetById(kPathId));
    browse_ = panel->FindWidgetById(kBrowseId);
    tunerType_ = dynamic_cast<ZqRadioWidget*>(panel->FindWidgetById(kTunerTypeId));
    tunerMute_ = dynamic_cast<ZqToggleWidget*>(panel->FindWidgetById(kTunerMuteId));
    reference_ = panel->FindWidgetById(kReferenceId);
    drawer_ = dynamic_cast<ZqToggleWidget*>(panel->FindWidgetById(kDrawerId));
  }
  // Needs the widgets found above, since the reference range is read from its control. attached_
  // stays false until loading is done, so UI events are not passed on before then.
  LoadControls();
  attached_ = true;
  return true;
}

// Each preference but the path is read with a default and written back, so a key not yet stored
// gets its default the first time the dialog opens, even if its control was not found.
void K47PrefDialogController::LoadControls() {
  if (path_) path_->SetText(app_->GetUserIRPath().CStr(), true);

  QvVariant value;
  app_->GetPreference(value, "UtilityDrawerOpen", QvVariant(true));
  const bool drawerOpen = value.ToBool();
  app_->SetPreference("UtilityDrawerOpen", QvVariant(drawerOpen));
  // The program-change code keeps loading apart from user edits: HandleWidgetMessage stores values
  // only on the user-change code.
  if (drawer_) drawer_->SetValue(drawerOpen ? 1 : 0, kZqNotifyProgramValueChange, true);

  const int32_t reference = LoadReference();
  if (reference_) {
    reference_->SetValueFormatter(K47FormatReferenceFrequency);
    reference_->SetValue(reference, kZqNotifyProgramValueChange, false);
  }

  app_->GetPreference(value, "TunerMute", QvVariant(true));
  const bool mute = value.ToBool();
  app_->SetPreference("TunerMute", QvVariant(mute));
  if (tunerMute_) {
    tunerMute_->SetValue(mute ? 1 : 0, kZqNotifyProgramValueChange, true);
    tunerMute_->Label().SetText("", true);
  }

  app_->GetPreference(value, "TunerType", QvVariant(int32_t{0}));
  const QvVariant tunerType = value;
  app_->SetPreference("TunerType", tunerType);
  if (tunerType_) tunerType_->SetValue(tunerType.ToInt32(), kZqNotifyProgramValueChange, false);

  if (auto* title =
          dynamic_cast<ZqTextWidget*>(GetPanel() ? GetPanel()->FindWidgetById(kTitleId) : nullptr)) {
    QvString text = app_->GetInternalName();
    text.Append(" Preferences");
    title->SetText(text.CStr(), true);
  }
}

// A stored value outside the range is replaced by the default in the preferences too, not just in
// the control.
int32_t K47PrefDialogController::LoadReference() {
  QvVariant value;
  app_->GetPreference(value, "TunerReferenceFreq", QvVariant(static_cast<uint32_t>(kDefaultReference)));
  // Read unsigned, a stored -1 is 4294967295: anything the control cannot
  // show would go on to the processor, so it falls back to the default.
  const uint32_t stored = value.ToUInt32();
  // The bounds are 64-bit so that the unsigned value is compared by its true size. Against a
  // 32-bit signed bound it would be an unsigned comparison, in which a minimum of -1 would turn
  // into 4294967295.
  const int64_t low = reference_ ? reference_->GetMinimum() : kReferenceLow;
  const int64_t high = reference_ ? reference_->GetMaximum() : kReferenceHigh;
  const int32_t reference =
      stored >= low && stored <= high ? static_cast<int32_t>(stored) : kDefaultReference;
  app_->SetPreference("TunerReferenceFreq", QvVariant(reference));
  return reference;
}

// Changes were set one by one while the dialog was open; this is the one place in the dialog that
// calls Save.
void K47PrefDialogController::DetachDialogWidget() {
  if (QvPreferences* preferences = app_->GetPreferences()) preferences->Save();
  // A picker still open answers a dialog that is gone: its answer is
  // dropped, and the mark goes now rather than with some later picker.
  pending_.store(0);
  attached_ = false;
  QvZqDialogController::DetachDialogWidget();
}

void K47PrefDialogController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                  void* context) {
  // Enter in the focused widget stops here and does not reach the base. The key code is in the low
  // 16 bits, so whatever the upper bits hold is masked off before the comparison.
  if (code == kZqNotifyKeyDown && data && sender) {
    const auto key = static_cast<ZqKeyCode>(*static_cast<const int32_t*>(data) & 0xFFFF);
    const ZqRootWidget* root = sender->GetRoot();
    if (key == kZqKeyEnter && root && root->GetFocusedWidget() == sender) return;
  }
  if (code == kZqNotifyUserValueChange && sender) {
    switch (sender->GetId()) {
      case kReferenceId:
        StoreReference();
        break;
      case kPathId:
        if (path_) app_->SetPreference("UserIRPath", QvVariant::FromCString(path_->GetText()));
        break;
      case kTunerTypeId:
        if (tunerType_)
          app_->SetPreference("TunerType", QvVariant(static_cast<int32_t>(tunerType_->GetValue())));
        break;
      case kTunerMuteId:
        if (tunerMute_) app_->SetPreference("TunerMute", QvVariant(tunerMute_->GetValue() != 0));
        break;
      case kDrawerId:
        if (drawer_) app_->SetPreference("UtilityDrawerOpen", QvVariant(drawer_->GetValue() != 0));
        break;
      default:
        break;
    }
  }
  // Compared by pointer; a browse_ that was not found is null and cannot match, since sender is
  // not null.
  if (code == kZqNotifyButtonPressed && sender && sender == browse_) OpenFolderPicker();
  QvZqDialogController::HandleWidgetMessage(code, sender, data, context);
}

void K47PrefDialogController::StoreReference() {
  if (!reference_) return;
  const int32_t hz = reference_->GetValue();
  app_->SetPreference("TunerReferenceFreq", QvVariant(hz));
  QvVarnholtPluginEditor* editor = app_->GetPluginEditor();
  QvVarnholtPluginProcessorBridge* bridge = editor ? editor->GetBridge() : nullptr;
  // Without an editor or bridge the preference is already stored; only the live update is left
  // out.
  if (!bridge) return;
  TorsaCore_Param_Value value{};
  value.type = 2;
  value.value.i = hz;
  bridge->SetParameter(static_cast<int32_t>(kReferenceParamId), &value, kQvGestureSetting);
}

void K47PrefDialogController::OpenFolderPicker() {
  // params keeps a bare pointer into this string, so it has to live until RunFileDialog returns.
  const QvString folder = app_->GetUserIRPath();
  RwDialog::FileDlgParams params;
  params.owner = app_->GetDialogParentWindow();
  params.mode = RwDialog::kFolder;
  params.title = "Set IR Path";
  params.initialFolder = folder.CStr();
  // Set before the dialog runs, so that an answer arriving during the call already finds the mark.
  pending_.store(kFolderPickerPending);
  app_->DismissPopupsAndEditing();
  RunFileDialog(params, kFolderPickerId);
}

// A cancelled or failed picker clears the mark before the base sees the result. On success the
// mark stays, because FileDialogCompleted takes the path only while it is set.
void K47PrefDialogController::FileDlgCompleted(int32_t dlgID, bool ok, RwDialog::FileDlgResult* result) {
  if (!ok || !result) pending_.store(0);
  QvZqDialogController::FileDlgCompleted(dlgID, ok, result);
}

// Events reach the base only while the dialog is attached and has both a panel and a root.
// Otherwise just a finished picker whose "vc" is this controller matters; other events are
// ignored.
void K47PrefDialogController::HandleUIEvent(const QvUIEvent& event) {
  if (attached_ && GetPanel() && app_->GetRootWidget()) {
    QvZqDialogController::HandleUIEvent(event);
    return;
  }
  // The dialog closed while its picker was open: the answer is dropped, and
  // the mark with it, so a later picker starts clean.
  if (event.code == kQvUIEventFileDialogFinished &&
      event.payload.MemberConst("vc").GetPointer() == static_cast<void*>(this)) {
    pending_.store(0);
  }
}

// The first path is used and any others are ignored. The preference is written directly, not left
// to a change message from the text field, so it is stored even when path_ is null. The mark goes
// whether or not a path was taken.
void K47PrefDialogController::FileDialogCompleted(int32_t, const QvFileList& files) {
  if (pending_.load() == kFolderPickerPending && files.count > 0 && files.paths && files.paths[0]) {
    app_->SetPreference("UserIRPath", QvVariant::FromCString(files.paths[0]));
    if (path_) path_->SetText(files.paths[0], true);
  }
  pending_.store(0);
}
