// QvVarnholtApp: the application object of the plug-in editor. On top of
// the framework's QvApp it keeps the product's preference-key rule (shared
// keys at the top of the one preferences file all variants share, every
// other key inside the variant's own object), the error, engine-error and
// tooltip tables, the fonts and pictures of the resource folder, the
// preset and impulse-response folders with their watch and one debounced
// rescan, the dialog registry, the update policy, a copy of the
// processor's real-time status, and the status bar of the main panel. The
// product's widgets, dialogs and views come through an IQvProductUi. It
// reaches the processor only through the plug-in editor it was opened by.
//
// UI thread, except posting events (the folder watcher's thread and the
// update manager's worker post).
#pragma once

#include <cstdint>
#include <memory>

#include "app/framework/qv_zq_widget_factory.h"
#include "app/product/qv_product_ui.h"
#include "app/web/qv_update_manager.h"
#include "foundation/qv_array.h"
#include "foundation/qv_dictionary.h"
#include "foundation/qv_file_system_watch.h"
#include "foundation/qv_string.h"
#include "foundation/qv_string_table.h"
#include "gui/toolkit/core/zq_timer_receiver.h"
#include "plugin/core/librarian/librarian_host.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "plugin/vst3/shell/editor/editor_app.h"
#include "plugin/vst3/shell/status_records.h"

class QvVarnholtPluginEditor;
class QvViewController;
class QvZqDialogController;

class QvVarnholtApp : public QvEditorApp, public QvFileSystemWatch::INotifyDelegate {
 public:
  // Where the views find the real-time status fields: each meter entry is
  // {u32 channel count; two f32 levels in dB; two clip bytes}.
  static constexpr uint32_t kStatusMidiActivity = 1;
  static constexpr uint32_t kStatusLastController = 2;
  static constexpr uint32_t kStatusInputMeter = 4;
  static constexpr uint32_t kStatusOutputMeter = 20;
  static constexpr uint8_t kNoController = 255;
  // The external notification that names a changed impulse-response folder.
  static constexpr int32_t kNotifyUserIRPath = 1;
  // Watch ids of the three folders.
  static constexpr uint32_t kWatchUserIRs = 100;
  static constexpr uint32_t kWatchUserPresets = 101;
  static constexpr uint32_t kWatchFactoryPresets = 102;
  // A burst of folder changes is rescanned this long after its last one.
  static constexpr uint32_t kFolderSettleMs = 1000;
  // The smallest root the main panel is shown in.
  static constexpr int32_t kMinRootWidth = 1200;
  static constexpr int32_t kMinRootHeight = 600;
  // The processor parameter of the page shown.
  static constexpr int32_t kPageParameter = 0x1F200;
  static constexpr int32_t kCabinetPage = 2;

  QvVarnholtApp();
  ~QvVarnholtApp() override;

  // ---- Overrides of QvApp ----

  // The product's user interface, before Init; without one the app runs
  // without widgets of its own, dialogs or main panel.
  void SetProductUi(std::unique_ptr<IQvProductUi> ui);

  // QvApp::Init, then key paths on, dialogs, the product's string tables,
  // the folders and their watch, the update manager, the resource folder's
  // fonts and pictures, the main panel "app-main.xml" with its status bar
  // and controller, the first page, the root size and the due update
  // check. False when QvApp::Init fails.
  bool Init(const QvAppInitParams& params) override;
  // The watcher stops and the update manager forgets this app; then the
  // registered dialogs, the widget factory and the root controller go and
  // QvApp::Shutdown runs.
  void Shutdown() override;
  // The product's events (status texts, tooltips, learn mode, folder
  // changes, other instances' changes, update checks), then the framework's
  // routing of every event.
  bool HandleUIEvent(const QvUIEvent& event) override;
  ZqNativeWindow GetHostWindow() override;
  ZqNativeWindow GetDialogParentWindow() override;
  // The host view follows the root (or its scroll container).
  void OnRootWindowResized(bool resizedByRoot) override;
  // A dismissed popup ends MIDI learn mode.
  void OnModalLayerEnded() override;
  // Stores under the product-key rule, writes the file at once (only the
  // keys this object set), and tells the other instances when the key is
  // "UserIRPath".
  void SetPreference(const QvString& key, const QvVariant& value) override;
  // A product key's own value, else the bare key's (values stored before
  // the product prefix existed), else the default.
  void GetPreference(QvVariant& out, const QvString& key, const QvVariant& defaultValue) override;
  // The family's one file: product "Ironwake", no name of its own.
  void GetProductNames(QvString* company, QvString* product, QvString* name) override;

  // ---- What the views call ----

  // The preference "UserIRPath" as a string, "" when absent.
  QvString GetUserIRPath();
  // Takes a fresh real-time status from the processor into the copy. Posts
  // event 36 with the controller that arrived since the last read, and 39
  // when controller activity began. A read that fails (the bridge busy)
  // keeps the previous copy and posts nothing. Nothing without an editor.
  void RefreshRealTimeStatus();
  const QvRealTimeStatus& GetRealTimeStatus() const { return status_; }
  // The output meter entry's channel count of the copy.
  int32_t GetOutputChannelCount() const;

  // The registry takes an id only when it is free; the app owns what it
  // took and deletes a controller it refused. -> whether it was taken.
  bool RegisterDialogController(int32_t id, QvZqDialogController* controller);
  // The registered controller, or null.
  QvZqDialogController* GetDialogController(int32_t id) const;

  // "appErrorStrings_<language>.json", "torsaCoreErrorStrings_..." and
  // "appTooltipStrings_..." of the resource folder; empty when missing.
  const QvStringTable& GetErrorStrings() const { return errorStrings_; }
  const QvStringTable& GetEngineErrorStrings() const { return engineErrorStrings_; }
  const QvStringTable& GetTooltipStrings() const { return tooltipStrings_; }

  // The main panel's status bar (part of the widget tree, not owned), or
  // null.
  IQvStatusLine* GetStatusBar() const { return statusBar_; }
  void SetStatusBar(IQvStatusLine* bar) { statusBar_ = bar; }

  // The status bar's message look with text.
  void ShowStatusMessage(const QvString& text);
  // "<message> (<error text> [code <code>])".
  void ShowErrorMessage(const QvString& message, int32_t code);
  // Codes at or above -999999 from the error strings, lower ones (engine
  // codes passed on as code - 1000000) from the engine-error strings by
  // code + 1000000; "Unknown Error." when the key is missing.
  void GetErrorText(QvString& out, int32_t code) const;
  // The text of a tooltip event's parent and widget ids; a four-character
  // entry names another widget of the same parent. "" when missing.
  QvString GetTooltipText(uint32_t parentId, uint32_t widgetId) const;
  bool IsLearnMode() const { return learnMode_; }

  // The folders fixed at Init.
  const QvString& GetFactoryPresetFolder() const { return factoryPresetFolder_; }
  const QvString& GetUserPresetFolder() const { return userPresetFolder_; }
  QvVarnholtLibrarianWorker* GetLibrarian() const { return librarian_.get(); }
  QvFileSystemWatch& GetFolderWatch() { return watch_; }
  // Watch ids waiting for the folder timer, in arrival order.
  const QvArray<int32_t>& GetPendingFolderEvents() const { return pendingFolders_; }

  // The update manager's news, on any thread: a check started (event 41)
  // or ended (event 42).
  void OnUpdateNotification(const QvString& name, const QvVariant& info);
  // The update policy once a check ended: the next check time, the "no
  // updates" box of a manual check, the notice of a newer release when
  // its reminder is due.
  void OnUpdateCheckFinished(bool manual);

  // Watcher thread: posts event 33 or 34, coalesced.
  bool OnChange(QvFileSystemWatch::Watch* watch, uint32_t id) override;

  // The editor of the init parameters, or null.
  QvVarnholtPluginEditor* GetPluginEditor() const { return editor_; }

  // The module's packed version and the plug-in's version facts, which the
  // editor sets after Init.
  void GetVersionInfo(int32_t* packedVersion, int32_t* pluginVersion, QvString* pluginVersionText) const;
  void SetPluginVersion(int32_t number, const QvString& text);

  // The factory panels are loaded with; the app owns it from here on.
  void AdoptWidgetFactory(QvZqWidgetFactory* factory);
  // Makes controller (owned from here on) the root view controller: the
  // previous one disappears and leaves the root, the new one's widget
  // joins the root, which takes its bounds, and appears.
  void SetRootController(QvViewController* controller);

  // One entry of the resource folder's listing: picture bundles (".imb"),
  // pictures (".png", "%N" at the end of the base name for its scale) and
  // fonts (".ttf", ".otf") are added; everything else is ignored. -> true:
  // the listing goes on.
  static bool LoadResourceFile(const QvString& folder, const QvString& name, bool isFolder, void* user);

 protected:
  // A copy of the update manager's record of this product; Empty when it
  // has none.
  virtual QvVariant GetUpdateComponent();

 private:
  // The folder timer: one-shot on the root's ticks.
  class FolderTimer : public IZqTimerReceiver {
   public:
    explicit FolderTimer(QvVarnholtApp* app) : app_(app) {}
    ~FolderTimer() override { Stop(); }
    void Start(ZqRootWidget* root);
    void Stop();
    bool IsRunning() const { return root_ != nullptr; }
    void OnTimer(uint32_t now) override;

   private:
    QvVarnholtApp* app_;
    ZqRootWidget* root_ = nullptr;
    bool counting_ = false;
    uint32_t startTick_ = 0;
  };
  // The librarian's view of this app.
  class LibrarianHost : public IQvLibrarianHost {
   public:
    explicit LibrarianHost(QvVarnholtApp* app) : app_(app) {}
    bool PostUIEvent(int32_t code, const QvVariant& payload) override;
    QvString GetFactoryPresetFolder() override { return app_->factoryPresetFolder_; }
    QvString GetUserPresetFolder() override { return app_->userPresetFolder_; }
    int32_t LoadPreset(const QvString& path) override;
    int32_t GetPresetInfo(QvString& path, QvString& name, int32_t& category) override;
    int32_t SavePreset(const QvString& path, const QvString& name, int32_t category) override;

   private:
    QvVarnholtApp* app_;
  };
  // The update manager's view of this app: its preferences go through the
  // product-key rule.
  class UpdateDelegate : public IQvUpdateManagerDelegate {
   public:
    explicit UpdateDelegate(QvVarnholtApp* app) : app_(app) {}
    void OnUpdateNotification(const QvString& name, const QvVariant& info, void*) override {
      app_->OnUpdateNotification(name, info);
    }
    int32_t Reserved() override { return 0; }
    void SetPreference(const QvString& key, const QvVariant& value) override {
      app_->SetPreference(key, value);
    }
    QvVariant& GetPreference(QvVariant& out, const QvString& key, const QvVariant& defaultValue) override {
      app_->GetPreference(out, key, defaultValue);
      return out;
    }

   private:
    QvVarnholtApp* app_;
  };

  void LoadProductStrings();
  void DeleteDialogControllers();
  void FixFolders();
  void WatchFolders();
  void StartUpdateManager();
  void LoadMainPanel();
  void ShowInitialPage();
  void SizeRoot();
  void OnFolderTimer();
  void QueueFolderEvent(int32_t watchId);
  void HandleLearnMode(bool on);
  void HandleLearnArmed(uint32_t paramId);
  void HandleIRMissing(const QvVariant& payload);
  void HandleExternalNotification(const QvVariant& payload);
  void HandleUserIRPathChanged();

  int32_t pluginVersion_ = 0;
  QvString pluginVersionText_;
  QvDictionary<int32_t, QvZqDialogController*> dialogs_;
  QvVarnholtPluginEditor* editor_ = nullptr;
  QvRealTimeStatus status_{};
  IQvStatusLine* statusBar_ = nullptr;
  QvStringTable errorStrings_;
  QvStringTable engineErrorStrings_;
  QvStringTable tooltipStrings_;
  QvZqWidgetFactory* ownedFactory_ = nullptr;
  std::unique_ptr<IQvProductUi> ui_;
  ZqNativeWindow hostWindow_ = nullptr;
  bool hostWindowCached_ = false;
  QvString factoryPresetFolder_;
  QvString userPresetFolder_;
  LibrarianHost librarianHost_{this};
  std::unique_ptr<QvVarnholtLibrarianWorker> librarian_;
  UpdateDelegate updateDelegate_{this};
  bool updateDelegateAdded_ = false;
  QvFileSystemWatch watch_;
  FolderTimer folderTimer_{this};
  QvArray<int32_t> pendingFolders_;
  bool learnMode_ = false;
  bool manualUpdateCheck_ = false;
};

// The scale of a loose picture from its base name: the decimal number after
// the last '%' when '%' is not the first character, the rest is all digits
// and the number is not 0; else 1.
int32_t QvPictureScaleFromName(const QvString& baseName);
