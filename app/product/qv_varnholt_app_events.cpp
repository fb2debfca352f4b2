// QvVarnholtApp: the product's own handling of UI events, the status texts
// and the error and tooltip lookups.
#include <cstring>

#include "app/framework/qv_zq_dialog_controller.h"
#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "foundation/qv_path.h"
#include "foundation/qv_preferences.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "plugin/core/params/param_table.h"

namespace {

// Routes UI events by code to the status bar, the dialogs, the folder queue or the update manager,
// then passes every event on to QvApp::HandleUIEvent, whose result is returned. An error text goes
// from ShowErrorMessage through the string tables to ShowStatusMessage and so to the status bar.
// The bar can be null, so it is tested before use, while state such as learnMode_ is still updated
// without it. An external notification is not acted on directly: it posts a preference change that
// comes back through the same switch.
constexpr uint32_t kNoArmedParameter = 0xFFFFFFFF;

// Neither Empty nor a String without text.
bool Present(const QvVariant& value) {
  // A number counts as present even when it is 0, so a status event with error 0 still takes the
  // error form.
  return value.GetType() != kQvVariantEmpty &&
         (value.GetType() != kQvVariantString || !value.GetString().IsEmpty());
}

// A four-character code as text, most significant byte first.
QvString FourCCText(uint32_t id) {
  // 0x61626364 gives "abcd"; a zero byte ends the text early, so id 0 gives "".
  const char text[5] = {static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8),
                        static_cast<char>(id), 0};
  return QvString(text);
}

// The part after the last separator ('\\' as stored on the platform the
// presets were first made on, or '/').
QvString FileNameOf(const QvVariant& path) {
  const QvString text = path.GetString();
  const char* name = text.CStr();
  // Every separator moves the start forward, so the last one wins: "a\b/room.wav" gives
  // "room.wav", a path without separators stays whole and one ending in a separator gives "".
  for (const char* c = name; *c != 0; ++c) {
    if (*c == '\\' || *c == '/') name = c + 1;
  }
  return QvString(name);
}

}  // namespace

bool QvVarnholtApp::HandleUIEvent(const QvUIEvent& event) {
  const QvVariant& payload = event.payload;
  switch (event.code) {
    case kQvEventOpenPreferences:
      if (QvZqDialogController* preferences = GetDialogController(2)) preferences->Show(nullptr);
      break;
    case kQvEventExternalNotification:
      HandleExternalNotification(payload);
      break;
    case kQvEventStatusMessage:
      if (Present(payload.MemberConst("error"))) {
        ShowErrorMessage(payload.MemberConst("text").GetString(), payload.MemberConst("error").ToInt32());
      } else {
        ShowStatusMessage(payload.MemberConst("text").GetString());
      }
      break;
    case kQvEventClearStatusMessage:
      if (statusBar_) statusBar_->ClearMessage();
      break;
    case kQvEventStatusHint:
      if (statusBar_) statusBar_->ShowHint(payload.GetString().CStr());
      break;
    case kQvEventTooltip:
      if (statusBar_) {
        const QvString text = GetTooltipText(payload.MemberConst("parentID").ToUInt32(),
                                             payload.MemberConst("widgetID").ToUInt32());
        statusBar_->ShowHint(text.CStr());
      }
      break;
    case kQvEventIRMissing:
      HandleIRMissing(payload);
      break;
    case kQvEventIRFolderChanged:
      QueueFolderEvent(static_cast<int32_t>(kWatchUserIRs));
      break;
    case kQvEventPresetFolderChanged:
      // Changes of the user and the factory preset folder share this event, so both wait under the
      // one user-preset id and lead to one library scan.
      QueueFolderEvent(static_cast<int32_t>(kWatchUserPresets));
      break;
    case kQvEventLearnMode:
      HandleLearnMode(payload.ToBool());
      break;
    case kQvEventLearnArmed:
      HandleLearnArmed(payload.ToUInt32());
      break;
    case kQvEventRestoreLearnPrompt:
      if (statusBar_) statusBar_->RestoreLearnPrompt();
      break;
    case kQvEventCheckForUpdates:
      // Remembered until the finished event arrives, because that event's payload is not asked
      // whether the user started the check.
      manualUpdateCheck_ = payload.ToBool();
      QvUpdateManager::GetInstance()->CheckForUpdates();
      break;
    case kQvEventUpdateCheckFinished:
      OnUpdateCheckFinished(manualUpdateCheck_);
      manualUpdateCheck_ = false;
      break;
    case kQvUIEventPreferenceChanged:
      if (std::strcmp(payload.MemberConst("key").GetString().CStr(), "UserIRPath") == 0)
        HandleUserIRPathChanged();
      break;
    default:
      break;
  }
  return QvApp::HandleUIEvent(event);
}

void QvVarnholtApp::HandleExternalNotification(const QvVariant& payload) {
  if (payload.MemberConst("what").ToInt32() != kNotifyUserIRPath) return;
  // The sender saved the shared file before it notified, so the copy in memory is stale; without
  // this reload GetUserIRPath below would report the old folder.
  if (QvPreferences* preferences = GetPreferences()) preferences->Load();
  QvVariant changed;
  changed.MakeDictionary();
  changed.Member("key") = QvVariant::FromCString("UserIRPath");
  changed.Member("value") = QvVariant::FromCString(GetUserIRPath().CStr());
  PostUIEvent(QvUIEvent(kQvUIEventPreferenceChanged, changed));
}

void QvVarnholtApp::HandleIRMissing(const QvVariant& payload) {
  ShowErrorMessage("Failed to load IR", payload.MemberConst("result").ToInt32());
  QvString text;
  // Index 2 means that both files are missing; only then is "name2" read.
  if (payload.MemberConst("index").ToInt32() == 2) {
    FormatLocalizedString(text, "status.msg.bothirnotfound", "",
                          FileNameOf(payload.MemberConst("name")).CStr(),
                          FileNameOf(payload.MemberConst("name2")).CStr());
  } else {
    FormatLocalizedString(text, "status.msg.irnotfound", "", FileNameOf(payload.MemberConst("name")).CStr());
  }
  ShowMessage(2, text);
}

void QvVarnholtApp::HandleLearnMode(bool on) {
  learnMode_ = on;
  if (statusBar_) {
    statusBar_->ClearMessage();
    // The bar is switched only when its state differs, so a repeated event does not enter the same
    // state twice.
    if (statusBar_->IsLearnState() != on) statusBar_->SetLearnState(on);
  }
  if (ZqRootWidget* root = GetRootWidget()) root->CloseAllLayers();
}

void QvVarnholtApp::HandleLearnArmed(uint32_t paramId) {
  if (!statusBar_) return;
  // This id means that no parameter is armed, so the general prompt returns instead of a line
  // naming one.
  if (paramId == kNoArmedParameter) {
    statusBar_->RestoreLearnPrompt();
    return;
  }
  // An id without a row in the table leaves the brackets empty.
  const QvParamDef* row = QvFindParamRow(paramId);
  QvString line;
  line.Format("MIDI LEARN MODE: [%s] armed to learn next MIDI CC...", row ? row->name : "");
  statusBar_->ShowLearnText(line.CStr());
}

void QvVarnholtApp::ShowStatusMessage(const QvString& text) {
  if (statusBar_) statusBar_->ShowMessage(text.CStr());
}

void QvVarnholtApp::ShowErrorMessage(const QvString& message, int32_t code) {
  QvString errorText;
  GetErrorText(errorText, code);
  QvString line;
  // The code is shown as it was passed in: an engine error looked up as -5 still reads "[code
  // -1000005]".
  line.Format("%s (%s [code %d])", message.CStr(), errorText.CStr(), code);
  ShowStatusMessage(line);
}

void QvVarnholtApp::GetErrorText(QvString& out, int32_t code) const {
  // Engine codes reach the app moved down by a million.
  const bool engine = code < -999999;
  // -999999 is the lowest code looked up unchanged. -1000000 becomes engine key "0" and -1000005
  // becomes "-5".
  QvString key;
  key.Format("%d", engine ? code + 1000000 : code);
  const QvStringTable& table = engine ? engineErrorStrings_ : errorStrings_;
  out = table.GetString(key, "Unknown Error.");
}

QvString QvVarnholtApp::GetTooltipText(uint32_t parentId, uint32_t widgetId) const {
  const QvString parent = FourCCText(parentId);
  QvString key = QvString::Concat(QvString::Concat(parent, "."), FourCCText(widgetId).CStr());
  QvString text = tooltipStrings_.GetString(key, "");
  // An entry of four characters names the widget whose text this one
  // shares.
  if (text.GetByteLength() == 4) {
    // The redirection is followed once: if the second entry also has four bytes, it is returned as
    // text. A real tooltip must therefore not be exactly four bytes long.
    key = QvString::Concat(QvString::Concat(parent, "."), text.CStr());
    text = tooltipStrings_.GetString(key, "");
  }
  return text;
}
