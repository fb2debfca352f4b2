// QvApp: the application object of one editor window or standalone main
// window. It binds a toolkit root to a native window by window mode, owns
// the UI event queue, the string table, the preferences and the root view
// controller, and routes commands and UI events to the active dialog
// controller, the auxiliary windows and the controller tree. Everything runs
// on the UI thread except posting events.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "app/dialogs/rw_dialog.h"
#include "app/framework/qv_ui_event.h"
#include "app/utilities/module_record.h"
#include "foundation/qv_array.h"
#include "foundation/qv_dictionary.h"
#include "foundation/qv_preferences.h"
#include "foundation/qv_string.h"
#include "foundation/qv_string_table.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_window_port.h"

class QvViewController;
class QvZqDialogController;
class QvZqWidgetFactory;

// The answer of a command query.
struct QvCommandState {
  bool first = true;  // not read by the framework
  bool enabled = true;
  QvString text;
  // Set by a controller: the command goes to the active auxiliary window.
  bool routeToActiveWindow = false;
};

struct QvAppInitParams {
  int32_t windowMode = 0;
  QvString language;  // empty keeps "eng"
  const QvModuleRecord* moduleHandle = nullptr;
  QvString resourceFolder;
  QvString company;
  const QvModuleRecord* dialogModule = nullptr;
  // The windowless mode: how the program asks to be ended.
  void (*quitCallback)(void* context) = nullptr;
  void* quitContext = nullptr;
  // Modes 4 and 7: the window attached to; in every mode the host window.
  ZqNativeWindow window = nullptr;
  // The parent of the child window of modes 1, 2, 3, 5 and 6.
  ZqNativeWindow parentWindow = nullptr;
  void* opaque = nullptr;
  void* editor = nullptr;
  // Read by the product's application only.
  uint32_t applicationId = 0;
  uint32_t productCode = 0;
  // The windowless mode's program id.
  uint32_t productId = 0;
};

class QvApp : public ZqWindowPort::IMsgHandler,
              public RwDialog::IMsgBoxCompletionDelegate,
              public RwDialog::IFileDlgCompletionDelegate {
 public:
  struct AuxWindowDef {
    ZqNativeWindow window = nullptr;
    void* reserved = nullptr;
    QvViewController* controller = nullptr;  // owned by the app
  };

  // The wake-up code posted to the window port.
  static constexpr uint32_t kWakeCode = 1;
  // No window and no root: dialogs, preferences and the queue only, for a
  // program that owns its windows. Only an app made windowless takes it.
  static constexpr int32_t kWindowlessMode = 0;

  QvApp();
  QvApp(const QvApp&) = delete;
  QvApp& operator=(const QvApp&) = delete;
  // Releases the members only; Shutdown is the caller's.
  ~QvApp() override;

  // ---- The virtual interface, in its order ----

  // Code 1 drains the queue; other codes are ignored.
  void HandleWindowMessage(uint32_t code, uintptr_t parameter, void* context) override;
  // False for a mode outside 1 to 7 (0 too, unless the app is windowless)
  // or when no window port results; the queue then stays closed and nothing
  // process-wide stays started. The windowless mode opens the queue, whose
  // posts wake nobody: the program drains it.
  virtual bool Init(const QvAppInitParams& params);
  virtual void Shutdown();
  // Posts the command as event 0x10000 unless the query disables it.
  virtual void ExecuteCommand(uint32_t command);
  virtual bool QueryCommandState(uint32_t command, QvCommandState* state);
  virtual ZqNativeWindow GetHostWindow();
  // The active skinned dialog's window (null while it has none), else the
  // host window.
  virtual ZqNativeWindow GetDialogParentWindow();
  // Stores the value and posts event 0x10001; the file is written later.
  virtual void SetPreference(const QvString& key, const QvVariant& value);
  virtual void GetPreference(QvVariant& out, const QvString& key, const QvVariant& defaultValue);
  // Adjusts the names the preferences file is found by; the base keeps them.
  virtual void GetProductNames(QvString* company, QvString* product, QvString* name);
  virtual void OnRootWindowResized(bool /*resizedByRoot*/) {}
  virtual void OnResizeStarted() {}
  virtual void OnResizeEnded() {}
  virtual void OnModalLayerEnded() {}
  virtual void ReservedA() {}
  virtual void SetMark() { mark_ = true; }
  virtual void ReservedB() {}
  virtual void ClearMark() { mark_ = false; }
  // The routing of one event; false stops the drain.
  virtual bool HandleUIEvent(const QvUIEvent& event);
  virtual void DetachRootWidget();
  virtual void OnHostWindowClosing() { CloseActiveDialog(); }
  virtual bool ReservedC() { return false; }

  // The message box of ShowMessage ends here: nothing to do.
  void MsgBoxCompleted(int32_t, int32_t, bool, void*) override {}
  // On success the result comes back as event 0x10002 for "app".
  void FileDlgCompleted(int32_t dlgID, bool ok, RwDialog::FileDlgResult* result) override;

  // ---- Events, from any thread ----

  // False while the queue is closed or full; otherwise the result of the
  // wake-up (false without a window port: the event stays queued).
  bool PostUIEvent(const QvUIEvent& event);
  // At most one event of the code waits: a queued one is overwritten in
  // place. The result is the post's.
  bool PostUIEventCoalesced(const QvUIEvent& event);
  // Handles the events queued when it starts, no more.
  void ProcessUIEvents();

  // ---- UI thread ----

  // The message box on the dialog parent closed, the active skinned dialog
  // aborted (-1199 to its delegate), the dialog parent's picker closed.
  void CloseActiveDialog();
  void DismissPopupsAndEditing();
  void GetLocalizedString(QvString& out, const QvString& key, const char* defaultText) const;
  void FormatLocalizedString(QvString& out, const QvString& key, const char* formatDefault, ...) const;
  // An asynchronous box with OK, captioned with the product name.
  void ShowMessage(int32_t icon, const QvString& text);
  void SavePreferences();
  // The root's bounds (its scroll container's when wrapped); 0, 0, 1, 1 and
  // false without a root.
  bool GetRootBounds(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
  static bool IsChildWindowMode(int32_t mode);
  // The toolkit options the first instance sets for mode; 0 outside 1 to 7.
  static uint32_t ToolkitOptionsForMode(int32_t mode);
  // How many application objects have a running Init in this process.
  static int32_t GetInstanceCount();

  int32_t GetWindowMode() const { return windowMode_; }
  bool IsInitialised() const { return initialised_; }
  bool IsQueueOpen() const { return queueOpen_.load(std::memory_order_acquire); }
  ZqRootWidget* GetRootWidget() const { return root_; }
  ZqNativeWindow GetChildWindow() const { return childWindow_; }
  const QvString& GetResourceFolder() const { return resourceFolder_; }
  const QvString& GetCompany() const { return company_; }
  const QvString& GetProductName() const { return productName_; }
  const QvString& GetInternalName() const { return internalName_; }
  const QvString& GetLanguage() const { return language_; }
  uint32_t GetPackedVersion() const { return packedVersion_; }
  uint32_t GetProductCode() const { return productCode_; }
  uint32_t GetProductId() const { return productId_; }
  bool IsWindowless() const { return windowless_; }
  // Asks the program to end; nothing without a quit callback.
  void RequestQuit() const {
    if (quitCallback_) quitCallback_(quitContext_);
  }
  const QvModuleRecord* GetDialogModule() const { return dialogModule_; }
  QvPreferences* GetPreferences() const { return preferences_; }
  const QvStringTable& GetStrings() const { return strings_; }
  QvViewController* GetRootViewController() const { return rootViewController_; }
  QvViewController* GetActiveDialogController() const { return activeDialogController_; }
  QvZqWidgetFactory* GetWidgetFactory() const { return widgetFactory_; }
  bool GetMark() const { return mark_; }
  QvUIEventQueue& GetQueue() { return queue_; }

 protected:
  friend class QvZqDialogController;
  // A standalone program's application object: it accepts the windowless
  // mode, and Shutdown writes the preferences file in it.
  explicit QvApp(bool windowless);
  // The tree the app owns; a previous one is deleted.
  void SetRootViewController(QvViewController* controller);
  // Not owned; the skinned dialog layer sets and clears it.
  void SetActiveDialogController(QvViewController* controller) { activeDialogController_ = controller; }
  void SetWidgetFactory(QvZqWidgetFactory* factory) { widgetFactory_ = factory; }
  // An auxiliary window under key; the app owns its controller.
  void SetAuxWindow(uint32_t key, ZqNativeWindow window, QvViewController* controller);
  QvDictionary<uint32_t, AuxWindowDef>& AuxWindows() { return auxWindows_; }
  ZqNativeWindow hostWindow_ = nullptr;

 private:
  static void RootWidgetCallback(ZqNotifyCode code, ZqWidget* sender, void* data, void* app);
  // The first window of an auxiliary window whose window is active and that
  // has a controller, in key order; null when none.
  QvViewController* ActiveAuxController() const;
  void CloseAuxWindows();
  void DeleteAuxControllers();
  void LoadStrings();
  // What Init started process-wide, undone.
  void StopProcessServices();

  int32_t windowMode_ = 0;
  bool initialised_ = false;
  QvString resourceFolder_;
  QvString company_;
  QvUIEventQueue queue_;
  std::atomic<bool> queueOpen_{false};
  ZqRootWidget* root_ = nullptr;
  // The root's port, for posting threads. The toolkit's shutdown deletes
  // ports, so a post holds portLock_ while it uses one and the detach clears
  // it under the same lock: no post is still inside the port after that.
  std::mutex portLock_;
  ZqWindowPort* port_ = nullptr;
  QvViewController* rootViewController_ = nullptr;
  QvViewController* activeDialogController_ = nullptr;
  QvDictionary<uint32_t, AuxWindowDef> auxWindows_;
  QvZqWidgetFactory* widgetFactory_ = nullptr;
  const QvModuleRecord* dialogModule_ = nullptr;
  QvString productName_;
  QvString internalName_;
  uint32_t packedVersion_ = 0;
  uint32_t productCode_ = 0;
  uint32_t productId_ = 0;
  void (*quitCallback_)(void*) = nullptr;
  void* quitContext_ = nullptr;
  const bool windowless_ = false;
  ZqNativeWindow childWindow_ = nullptr;
  void* opaque_ = nullptr;
  QvPreferences* preferences_ = nullptr;
  QvString language_;
  QvStringTable strings_;
  bool mark_ = false;
  QvArray<ZqNativeWindow> windowList_{8, 8};
  // Init started the toolkit, the dialog library and counted the instance.
  bool started_ = false;
};
