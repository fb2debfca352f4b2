/*
 * Stands between the host, the processor bridge and the user interface's application. Edits from
 * the interface go to the processor directly, through the host, or both; changes from the host and
 * the processor travel the other way as events posted to the application's queue. The bridge may
 * be null, and requests then answer -1, or false for a parameter edit. An application is held only
 * from a successful Open or an AttachApp until CloseWindow, and events outside that span are
 * dropped. An atomic flag, up during a preset load, holds off host parameter changes.
 */
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"

#include <cstring>

#include "app/dialogs/dialog_window.h"
#include "gui/toolkit/port/zq_window_placement.h"
#include "gui/toolkit/port/zq_window_port_base.h"
#include "plugin/vst3/shell/editor/editor_resource_folder.h"
#include "plugin/vst3/shell/editor/param_value_variant.h"
#include "plugin/vst3/shell/editor/variant_editor_ids.h"

namespace {

constexpr int32_t kNoBridge = -1;

// Partners of the linked delays: the engine keeps each pair in step only
// when the processor is told directly.
bool IsAlwaysDirect(int32_t id) {
  // Three runs of three ids: 0x3107 is in, 0x3109 is not.
  return (id >= 0x3106 && id <= 0x3108) || (id >= 0x3206 && id <= 0x3208) || (id >= 0x3406 && id <= 0x3408);
}

// A full field may have no terminator, so strnlen bounds the read: 8 bytes without a zero give 8
// characters. The copy then supplies the terminator that c_str needs.
QvString TextOf(const char* text, size_t size) {
  const std::string copy(text, strnlen(text, size));
  return QvString(copy.c_str());
}

}  // namespace

QvVarnholtPluginEditor::QvVarnholtPluginEditor(std::unique_ptr<QvVarnholtPluginProcessorBridge> bridge)
    : bridge_(std::move(bridge)) {}

// The closing sets need the bridge, so they come first. The bridge is dropped before the window
// closes, so a call back into the editor during the application's Shutdown gets the no-bridge
// answers.
QvVarnholtPluginEditor::~QvVarnholtPluginEditor() {
  if (bridge_) {
    TorsaCore_Param_Value off{};
    off.type = 1;
    bridge_->SetParameter(static_cast<int32_t>(kMuteId), &off, kQvGestureSetting);
    bridge_->SetParameter(static_cast<int32_t>(kTunerId), &off, kQvGestureSetting);
  }
  bridge_.reset();
  CloseWindow();
}

// The old window is closed before the new application starts, so a failed open leaves the editor
// with none rather than with the previous one.
bool QvVarnholtPluginEditor::Open(int32_t windowKind, const QvModuleRecord* module, ZqNativeWindow parent) {
  if (bridge_) {
    int32_t id = 0;
    // A negative answer keeps the id, and likewise the version, from an earlier open.
    if (bridge_->GetHostId(&id) >= 0) hostId_ = id;
    QvString version;
    if (bridge_->GetHostVersion(version) >= 0) hostVersion_ = version;
  }
  CloseWindow();

  QvAppInitParams params;
  params.windowMode = windowKind;
  params.moduleHandle = module;
  params.dialogModule = module;
  params.resourceFolder = QvEditorResourceFolder(module);
  params.company = "Vantrel";
  params.applicationId = QvVariantEditorIds().applicationId;
  params.productCode = QvVariantEditorIds().productCode;
  params.parentWindow = parent;
  params.editor = this;

  std::unique_ptr<QvEditorApp> app = QvMakeEditorApp();
  // The application is still local here: on failure it is destroyed on return, and app_ stays null
  // as CloseWindow left it.
  if (!app->Init(params)) return false;
  app_ = std::move(app);
  if (bridge_) {
    QvPluginVersionInfo info{};
    // A failed version request does not fail the open; the application just isn't told a version.
    if (bridge_->GetPluginVersionInfo(&info) >= 0) {
      app_->SetEngineVersion(info.engineResult, TextOf(info.engineBuild, sizeof info.engineBuild));
    }
  }
  return true;
}

// Does nothing without an application, so Open, AttachApp and the destructor can call it freely.
// The timer registration is changed while the root still exists, before Shutdown.
void QvVarnholtPluginEditor::CloseWindow() {
  if (!app_) return;
  if (ZqRootWidget* root = app_->GetRootWidget()) root->RegisterTimerReceiver(this, false);
  app_->Shutdown();
  app_.reset();
}

// Takes over an application that is already initialised. Unlike Open it asks the bridge for
// nothing, so the host id and the engine version are not refreshed.
void QvVarnholtPluginEditor::AttachApp(std::unique_ptr<QvEditorApp> app) {
  CloseWindow();
  app_ = std::move(app);
}

// False means that the event was dropped: no application, a closed queue, or a queue that refused
// it. The callers in this class ignore the answer.
bool QvVarnholtPluginEditor::Post(uint32_t code, const QvVariant& payload) {
  QvEditorApp* app = app_.get();
  if (app == nullptr || !app->IsQueueOpen()) return false;
  return app->PostUIEvent(QvUIEvent(code, payload));
}

void QvVarnholtPluginEditor::HostParameterChanged(int32_t hostIndex, float displayValue, int32_t coreId,
                                                  const TorsaCore_Param_Value& value) {
  // Pairs with the release stores in LoadPreset. A change arriving meanwhile is dropped, not
  // deferred.
  if (presetLoading_.load(std::memory_order_acquire)) return;
  // Without a window nobody would hear it: no mapping request either.
  if (app_ == nullptr || !app_->IsQueueOpen()) return;
  TorsaCore_Param_Value mapped = value;
  // -1 asks for a mapping from the host index, and the answer replaces both id and value; any
  // other id is posted with the value as given.
  if (coreId == -1) {
    if (!bridge_ || bridge_->HostToPluginParam(hostIndex, displayValue, &coreId, &mapped) < 0 ||
        coreId == -1) {
      return;
    }
  }
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("paramID") = QvVariant(static_cast<uint32_t>(coreId));
  payload.Member("value") = QvParamValueToVariant(mapped);
  Post(kQvEditorEventParameter, payload);
}

bool QvVarnholtPluginEditor::SetParameter(int32_t gesture, int32_t coreId,
                                          const TorsaCore_Param_Value* value) {
  if (!bridge_ || value == nullptr) return false;
  QvRealTimeStatus status{};
  // A failed status request counts as not rendering, so a drag's steps then go directly as well.
  const bool rendering = bridge_->GetRealTimeStatus(&status) >= 0 && status.IsRendering();
  int32_t hostIndex = -1;
  float display = 0.0f;
  const bool mapped = bridge_->PluginToHostParam(coreId, *value, &hostIndex, &display) >= 0;

  // While the host renders, a drag's steps reach the processor through the
  // host's parameter queue alone; everything else goes directly as well.
  bool directTried = false;
  bool directOk = false;
  // Gesture 2 on an ordinary mapped id while rendering skips this block. The same gesture on
  // 0x3107, or with the host stopped, enters it, and so does an unmapped id, which has no host
  // index to travel by.
  if (!(mapped && rendering && gesture == kQvGesturePerform && !IsAlwaysDirect(coreId))) {
    directTried = true;
    directOk = bridge_->SetParameter(coreId, value, gesture) >= 0;
    // Posted whether or not the set succeeded; the fallback below posts nothing.
    Post(kQvEditorEventDirectSet, QvVariant());
  }
  // The host call must stay ahead of the directOk test: the other way round, a successful direct
  // set would keep the edit from the host. The fallback runs only when the host refuses and no
  // direct set has succeeded, so it may repeat one that failed.
  if (mapped && !EditHostParameter(gesture, hostIndex, display, value->type) && !directOk) {
    directTried = true;
    directOk = bridge_->SetParameter(coreId, value, gesture) >= 0;
  }
  // True when the host alone took the edit, or when the last direct set succeeded.
  return !directTried || directOk;
}

void QvVarnholtPluginEditor::PresetContentsChanged() {
  Post(kQvEditorEventPresetChanged, QvVariant());
}

int32_t QvVarnholtPluginEditor::LoadPreset(const QvString& path) {
  if (!bridge_) return kNoBridge;
  presetLoading_.store(true, std::memory_order_release);
  const int32_t r = bridge_->LoadPreset(path);
  // The result is held in r so that the flag comes down before returning, after a failed load too.
  presetLoading_.store(false, std::memory_order_release);
  return r;
}

int32_t QvVarnholtPluginEditor::LoadIRFile(int32_t channel, const QvString& relPath,
                                           const QvString& userFolder) {
  if (!bridge_) return kNoBridge;
  const int32_t r = bridge_->LoadIRFile(channel, relPath, userFolder);
  if (r >= 0) Post(kQvEditorEventDirectSet, QvVariant());
  return r;
}

int32_t QvVarnholtPluginEditor::SetMIDIAssign(int32_t coreId, uint8_t controller) {
  return bridge_ ? bridge_->SetMIDIAssign(coreId, controller) : kNoBridge;
}

void QvVarnholtPluginEditor::PollExternalNotifications() {
  if (!bridge_) return;
  // With batches of eight, twenty waiting notifications take three rounds; exactly eight take two,
  // the second one empty.
  for (;;) {
    QvExternalNotifications batch{};
    if (bridge_->GetExternalNotifications(&batch) < 0) return;
    // The count comes from the bridge, so it is capped to keep the loop inside the items array.
    const uint32_t count =
        batch.count < kQvExternalNotificationsCapacity ? batch.count : kQvExternalNotificationsCapacity;
    for (uint32_t i = 0; i < count; ++i) {
      const EXTERNAL_PLUGIN_NOTIFY& n = batch.items[i];
      QvVariant payload;
      payload.MakeDictionary();
      payload.Member("what") = QvVariant(n.what);
      payload.Member("intParam1") = QvVariant(n.intParam1);
      payload.Member("intParam2") = QvVariant(n.intParam2);
      payload.Member("intParam3") = QvVariant(n.intParam3);
      Post(kQvEditorEventExternalNotify, payload);
    }
    // A full batch may have more behind it.
    if (batch.count != kQvExternalNotificationsCapacity) return;
  }
}

int32_t QvVarnholtPluginEditor::BroadcastExternalNotification(const EXTERNAL_PLUGIN_NOTIFY* notification) {
  return bridge_ ? bridge_->BroadcastExternalNotification(notification) : kNoBridge;
}

// Each output may be null and is then skipped. On a negative result none of them is written.
int32_t QvVarnholtPluginEditor::GetPresetInfo(QvString* path, QvString* name, int32_t* category,
                                              int32_t words[3]) {
  if (!bridge_) return kNoBridge;
  QvPresetInfo info{};
  const int32_t r = bridge_->GetPresetInfo(&info);
  if (r < 0) return r;
  if (category) *category = info.category;
  if (name) *name = TextOf(info.name, sizeof info.name);
  if (path) *path = TextOf(info.path, sizeof info.path);
  if (words) {
    for (int i = 0; i < 3; ++i) words[i] = info.imageFields[i];
  }
  return r;
}

// Null without an application, a window or a parent for it. With a window inside a host pane
// inside a top window, the walk starts at the pane and returns the top.
ZqNativeWindow QvVarnholtPluginEditor::GetHostTopWindow() const {
  if (!app_) return nullptr;
  ZqNativeWindow window = app_->GetChildWindow();
  if (!window) return nullptr;
  ZqNativeWindow parent = ZqGetParentWindow(window);
  if (!parent) return nullptr;
  // X has no popup style to stop at: the top is the ancestor whose parent
  // is the screen's root.
  while (ZqNativeWindow up = ZqGetParentWindow(parent)) parent = up;
  return parent;
}

// Dialogs are stepped even when there is no application, or when its root has another kind of
// port.
void QvVarnholtPluginEditor::StepWindows() {
  ZqRootWidget* root = app_ ? app_->GetRootWidget() : nullptr;
  if (auto* port = root ? dynamic_cast<ZqWindowPortBase*>(root->GetWindowPort()) : nullptr) port->Dispatch();
  // The application's step drains the shared connection and hands the
  // dialogs their events; their own steps paint and run what was posted.
  QvDlgStepAll();
}

int32_t QvVarnholtPluginEditor::GetParametersForGroup(int32_t group, QvParamGroupEntry* entries,
                                                      uint32_t* count) {
  // The bridge's first argument is fixed at 0 here, so callers choose the group alone.
  return bridge_ ? bridge_->GetParametersForGroup(0, group, entries, count) : kNoBridge;
}

int32_t QvVarnholtPluginEditor::GetMIDIAssign(int32_t coreId, uint8_t* controller) {
  return bridge_ ? bridge_->GetMIDIAssign(coreId, controller) : kNoBridge;
}

int32_t QvVarnholtPluginEditor::GetParameter(int32_t coreId, TorsaCore_Param_Value* out) {
  return bridge_ ? bridge_->GetParameter(coreId, out) : kNoBridge;
}

int32_t QvVarnholtPluginEditor::SavePreset(const QvString& path, const QvString& name, int32_t category) {
  return bridge_ ? bridge_->SavePreset(path, name, category) : kNoBridge;
}

int32_t QvVarnholtPluginEditor::GetRealTimeStatus(QvRealTimeStatus* out) {
  return bridge_ ? bridge_->GetRealTimeStatus(out) : kNoBridge;
}

int32_t QvVarnholtPluginEditor::GetIRInfo(QvIRInfo* out) {
  return bridge_ ? bridge_->GetIRInfo(out) : kNoBridge;
}

// Goes to the processor alone under the settings gesture: unlike SetParameter it makes no host
// edit, posts no event and returns the bridge's own code.
int32_t QvVarnholtPluginEditor::SetSetting(int32_t coreId, const TorsaCore_Param_Value* value) {
  return bridge_ ? bridge_->SetParameter(coreId, value, kQvGestureSetting) : kNoBridge;
}
