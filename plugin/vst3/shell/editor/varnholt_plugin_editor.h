// The editor logic every plug-in format embeds: it opens and closes the
// application object in a child of the host's window, holds the bridge to
// the processor, carries the views' parameter edits to host and processor,
// and turns host and processor changes into UI events.
//
// Threads: the host's UI thread; HostParameterChanged also on the thread
// the host delivers the processor's messages on (it only posts).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "app/utilities/module_record.h"
#include "engine/interface/torsacore.h"
#include "foundation/qv_string.h"
#include "gui/toolkit/core/zq_timer_receiver.h"
#include "gui/toolkit/core/zq_window_port.h"
#include "plugin/core/processor/external_plugin_notify.h"
#include "plugin/vst3/shell/editor/editor_app.h"
#include "plugin/vst3/shell/processor_bridge.h"

// The UI events the editor posts.
enum QvEditorEventCode : uint32_t {
  kQvEditorEventParameter = 1,        // {"paramID": UInt32, "value"}
  kQvEditorEventPresetChanged = 13,   // empty
  kQvEditorEventExternalNotify = 25,  // {"what", "intParam1", "intParam2", "intParam3"}
  kQvEditorEventDirectSet = 32,       // empty
};

// Gestures of SetParameter.
enum QvEditGesture : int32_t {
  kQvGestureSingle = 0,
  kQvGestureBegin = 1,
  kQvGesturePerform = 2,
  kQvGestureEnd = 3,
  // A change of the host's kind (settings, not host parameters).
  kQvGestureSetting = 5,
};

class QvVarnholtPluginEditor : public IZqTimerReceiver {
 public:
  static constexpr uint32_t kMuteId = 0x20007;
  static constexpr uint32_t kTunerId = 0x20006;

  // Takes the bridge (may be null).
  explicit QvVarnholtPluginEditor(std::unique_ptr<QvVarnholtPluginProcessorBridge> bridge);
  QvVarnholtPluginEditor(const QvVarnholtPluginEditor&) = delete;
  QvVarnholtPluginEditor& operator=(const QvVarnholtPluginEditor&) = delete;
  // Mute and tuner off through the bridge, the bridge deleted, the window
  // closed.
  ~QvVarnholtPluginEditor() override;

  // ---- The virtual interface, in its order ----

  // Never registered for ticks: nothing.
  void OnTimer(uint32_t) override {}
  virtual void OnViewRemoved() {}
  virtual void ResizeView(const ZqRect&) {}
  // Reports an edit to the host; false when the host did not take it.
  virtual bool EditHostParameter(int32_t gesture, int32_t hostIndex, double displayValue,
                                 int32_t valueKind) = 0;
  virtual void ParameterMouseDown(int32_t, uint32_t) {}
  virtual void ParameterMouseUp(int32_t, uint32_t) {}
  // The bridge's LoadIRFile; event 32 on success. -1 without a bridge.
  virtual int32_t LoadIRFile(int32_t channel, const QvString& relPath, const QvString& userFolder);

  // ---- What views and the application call ----

  // windowKind: the QvApp window mode. The result of the application's Init;
  // a failed Open leaves no application.
  bool Open(int32_t windowKind, const QvModuleRecord* module, ZqNativeWindow parent);
  void CloseWindow();
  // An application initialised elsewhere (the view tests' rig opens one on
  // its own windows and folders): held, posted to and closed as Open's
  // would be. A previous one is closed first.
  void AttachApp(std::unique_ptr<QvEditorApp> app);
  // coreId -1: mapped from the host index through the bridge. Dropped while
  // a preset loads through the editor.
  void HostParameterChanged(int32_t hostIndex, float displayValue, int32_t coreId,
                            const TorsaCore_Param_Value& value);
  // Gestures 0 single, 1 begin, 2 perform, 3 end. False when the processor
  // refused a direct set.
  bool SetParameter(int32_t gesture, int32_t coreId, const TorsaCore_Param_Value* value);
  void PresetContentsChanged();
  int32_t LoadPreset(const QvString& path);
  int32_t SetMIDIAssign(int32_t coreId, uint8_t controller);
  void PollExternalNotifications();
  int32_t BroadcastExternalNotification(const EXTERNAL_PLUGIN_NOTIFY* notification);
  int32_t GetPresetInfo(QvString* path, QvString* name, int32_t* category, int32_t words[3]);
  // The ancestor of the application's window just below the screen's root;
  // null without a window.
  ZqNativeWindow GetHostTopWindow() const;
  // One turn of the host's loop for everything the editor shows: the
  // application's window, then its open dialogs. The dialogs' windows have
  // no loop of their own in a plug-in; unstepped, they would never paint,
  // fire their timers or take their posted end commands.
  void StepWindows();

  // Thin forwarders to the bridge; -1 without one.
  int32_t GetParametersForGroup(int32_t group, QvParamGroupEntry* entries, uint32_t* count);
  int32_t GetMIDIAssign(int32_t coreId, uint8_t* controller);
  int32_t GetParameter(int32_t coreId, TorsaCore_Param_Value* out);
  int32_t SavePreset(const QvString& path, const QvString& name, int32_t category);
  int32_t GetRealTimeStatus(QvRealTimeStatus* out);
  int32_t GetIRInfo(QvIRInfo* out);
  int32_t SetSetting(int32_t coreId, const TorsaCore_Param_Value* value);

  QvEditorApp* GetApp() const { return app_.get(); }
  QvVarnholtPluginProcessorBridge* GetBridge() const { return bridge_.get(); }
  // For a format whose bridge exists only after the editor (AAX): the old
  // one is deleted.
  void SetBridge(std::unique_ptr<QvVarnholtPluginProcessorBridge> bridge) { bridge_ = std::move(bridge); }
  int32_t GetHostId() const { return hostId_; }
  void SetHostId(int32_t id) { hostId_ = id; }
  const QvString& GetHostVersion() const { return hostVersion_; }
  // The attached host view (a format's own type), or null.
  void* GetHostView() const { return hostView_; }
  void SetHostView(void* view) { hostView_ = view; }

 private:
  bool Post(uint32_t code, const QvVariant& payload);

  std::unique_ptr<QvEditorApp> app_;
  std::unique_ptr<QvVarnholtPluginProcessorBridge> bridge_;
  int32_t hostId_ = 0;
  QvString hostVersion_;
  std::atomic<bool> presetLoading_{false};
  void* hostView_ = nullptr;
};
