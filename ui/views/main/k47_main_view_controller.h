// K47MainViewController: the root controller of the editor window over
// "app-main.xml". It fills the window's placeholders with the main bar, the
// IO bar and the utility drawer, builds each of the four pages the first
// time it is shown, mirrors the pages' bypasses on the selector, runs the
// A/B buffers, undo and redo, the MIDI-learn toggle and the preset name,
// opens the presets and help menus and the preset file dialogs, and reacts
// to the librarian's, the host's and the other views' events.
//
// The controllers of the bars, the pages, the preset browser, the tuner
// pop-up and the tempo view come from K47MainViewChildren, so each view
// plugs in at one place.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "app/framework/qv_view_controller.h"
#include "engine/interface/torsacore.h"
#include "foundation/qv_string.h"
#include "foundation/qv_variant.h"
#include "gui/toolkit/draw/zq_color.h"
#include "gui/toolkit/draw/zq_font.h"
#include "ui/timers/yq_basic_timer2.h"

class K47MidiLearnToggle;
class QvVarnholtApp;
class QvVarnholtLibrarianWorker;
class QvVarnholtPluginEditor;
class RwWeb;
class YqBasicTimer;
class ZqPopupMenuWidget;
class ZqPushButtonWidget;
class ZqRadioWidget;
class ZqTextWidget;
class ZqToggleWidget;

// Where the main view's child controllers come from. Each maker gets the
// product app and the panel already in the window; null leaves that part
// inert.
struct K47MainViewChildren {
  // 'iobr', 'tlbr' and the four page placeholders 'v1vp'..'v4vp'.
  QvViewController* (*makeForPlaceholder)(QvVarnholtApp* app, ZqWidget* panel, uint32_t placeholder);
  // The preset browser and the tuner pop-up load their own panels.
  QvViewController* (*makeBrowser)(QvVarnholtApp* app);
  QvViewController* (*makeTuner)(QvVarnholtApp* app);
  // Over 'BPMW'; only in the product's own standalone hosts.
  QvViewController* (*makeTempo)(QvVarnholtApp* app, ZqWidget* tempo);
};

// The product's views: the IO bar, the toolbar, the four pages, the preset
// browser, the tuner pop-up and the tempo view; the mixer page and the
// browser work with the app's librarian.
const K47MainViewChildren& K47DefaultMainViewChildren();

// The support page of kind for appId in the desktop's browser; true when
// the shell took it.
bool K47OpenWebPage(const RwWeb* web, int32_t pageKind, int32_t appId);

class K47MainViewController : public QvViewController, public YqBasicTimer2::IReceiver {
 public:
  static constexpr int32_t kPageCount = 4;
  static constexpr uint32_t kPageBypassBase = 0xC00;
  static constexpr uint32_t kBlinkTimerId = 0x42416473;     // 'BAds'
  static constexpr uint32_t kActivityTimerId = 0x6964696D;  // 'idim'
  static constexpr uint32_t kBlinkMs = 150;
  static constexpr uint32_t kBlinkTicks = 5;
  static constexpr uint32_t kActivityMs = 250;
  static constexpr uint32_t kPollMs = 1000;
  static constexpr uint32_t kNameMs = 100;
  // File dialog ids; message box 0 is the overwrite question.
  static constexpr int32_t kOpenDialog = 0;
  static constexpr int32_t kSaveDialog = 1;
  static constexpr int32_t kRenameDialog = 2;

  // Over the window widget (not owned); the amp page is current after it.
  K47MainViewController(QvVarnholtApp* app, ZqWidget* window,
                        const K47MainViewChildren& children = K47DefaultMainViewChildren());
  ~K47MainViewController() override;

  // ---- The virtual interface, in its order ----

  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  // Undo/redo, A/B and the page bypass looks, then the tempo view appears.
  void ViewWillAppear() override;
  // The IO bar, the current page and an open drawer have appeared too.
  void ViewDidAppear() override;
  void HandleUIEvent(const QvUIEvent& event) override;
  bool QueryCommandState(uint32_t, QvCommandState*) override { return false; }
  void FileDialogCompleted(int32_t dlgID, const QvFileList& files) override;
  void MsgBoxCompleted(int32_t dlgID, int32_t button, bool checked, void* context) override;
  void WidgetWillBeDestroyed() override;

  void OnTimerFired(YqBasicTimer2* timer) override;

  // ---- What the app and the events call ----

  // Selects index on the selector, then restores the drawer.
  void ShowInitialView(int32_t index);
  // Loads the page on first use; an index outside 0-3 does nothing.
  void ShowPage(int32_t index);
  void SetPageBypass(int32_t gesture, int32_t page, bool on);
  void RefreshBypassToggle(int32_t page);
  void RefreshPageBypassLooks();
  void RefreshUndoRedo();
  void RefreshABButtons();
  void RefreshPresetName();
  void SetMidiActivityLook(bool on);

  void OpenPresetsMenu();
  void RunPresetCommand(int32_t id);
  void OpenHelpMenu();
  void RunHelpCommand(int32_t id);

  // The librarian and user presets folder are the app's unless others are
  // given; the web client is the process's one unless another is given.
  void SetLibrarian(QvVarnholtLibrarianWorker* librarian, const QvString& userPresetFolder) {
    librarian_ = librarian;
    userPresetFolder_ = userPresetFolder;
  }
  void SetWebClient(const RwWeb* web, int32_t appId) {
    web_ = web;
    appId_ = appId;
  }

  // ---- For the tests and the benchmarks ----

  int32_t GetCurrentPage() const { return currentIndex_; }
  QvViewController* GetPage(int32_t index) const;
  QvViewController* GetToolbar() const { return toolbar_; }
  QvViewController* GetIOBar() const { return ioBar_; }
  QvViewController* GetBrowser() const { return browser_; }
  QvViewController* GetTuner() const { return tuner_; }
  QvViewController* GetTempo() const { return tempo_; }
  YqBasicTimer2* GetBlinkTimer() const { return blinkTimer_; }
  YqBasicTimer2* GetActivityTimer() const { return activityTimer_; }
  YqBasicTimer* GetPollTimer() const { return pollTimer_; }
  YqBasicTimer* GetNameTimer() const { return nameTimer_; }
  ZqPopupMenuWidget* GetPresetsMenu() const { return presetsMenu_; }
  ZqPopupMenuWidget* GetHelpMenu() const { return helpMenu_; }
  bool IsFactorySave() const { return factorySave_; }
  const QvString& GetRenameSource() const { return renameSource_; }
  // What the overwrite question hands its box as context.
  QvVariant* GetOverwriteContext() { return &overwrite_; }

 protected:
  // Where every preset file dialog starts; the tests take the parameters.
  virtual void BeginFileDialog(const RwDialog::FileDlgParams& params, int32_t dlgID);
  // The app's status line: the error "<message> (<error text> [code
  // <code>])" and a plain message.
  virtual void ShowErrorStatus(const char* message, int32_t code);
  virtual void ShowStatusText(const QvString& text);
  // The user guide in the desktop's viewer; false when refused.
  virtual bool OpenGuide(const QvString& path);

 private:
  QvVarnholtApp* ProductApp() const;
  QvVarnholtPluginEditor* Editor() const;
  bool Read(uint32_t id, TorsaCore_Param_Value* out) const;
  bool ReadInt(uint32_t id, int32_t* out) const;
  bool ReadBool(uint32_t id) const;
  void Post(uint32_t code, const QvVariant& payload = QvVariant());
  void PostFailure(const char* text);
  void PostBypassEvent(uint32_t code, uint32_t paramId, bool on, int32_t source, bool atOnce);

  // The placeholder's panel in the window and its controller (for the
  // placeholders that have one).
  ZqWidget* LoadPanel(uint32_t placeholder, const char* panelFile);
  void RestylePageButton(int32_t page, bool bypassed);
  void ToggleDrawer();
  void TogglePresetBrowser();
  void HandleAltClick(ZqNotifyCode code, ZqWidget* sender, uint8_t modifiers);
  void HandleOutsideClick(ZqWidget* sender, void* data);
  void HandleABToggle(ZqNotifyCode code, ZqWidget* sender);
  void CopyABBuffer();
  void PostTooltip(ZqWidget* sender);
  void ShowTuner();
  void Undo(bool redo);
  void OnLibrarianFinished(const QvVariant& payload);
  void WriteDrawerState(bool open);
  void ShowPopupMenu(ZqPopupMenuWidget* menu, ZqPoint point);
  ZqPopupMenuWidget* MakeMenu(uint32_t id, int32_t width);
  void SavePresetAs(int32_t mode);
  void RenamePresetFile();
  void OpenPresetFile();
  // The file dialog for mode 1 (factory), 2 (user) or rename.
  void RunSaveDialog(const char* title, int32_t dlgID);
  bool IsSelectorItem(const ZqWidget* widget) const;
  int32_t SelectorIndexOf(const ZqWidget* widget) const;
  QvString Label(const char* key, const char* fallback) const;

  const K47MainViewChildren children_;
  bool altPress_ = false;
  QvViewController* mainBar_ = nullptr;
  QvViewController* ioBar_ = nullptr;
  QvViewController* toolbar_ = nullptr;
  QvViewController* tempo_ = nullptr;
  QvViewController* pages_[kPageCount] = {};
  QvViewController* current_ = nullptr;
  int32_t currentIndex_ = -1;
  QvViewController* browser_ = nullptr;
  QvViewController* tuner_ = nullptr;
  ZqWidget* toolbarPanel_ = nullptr;

  ZqRadioWidget* selector_ = nullptr;
  ZqToggleWidget* bypassToggle_ = nullptr;
  ZqPushButtonWidget* tunerButton_ = nullptr;
  K47MidiLearnToggle* learnToggle_ = nullptr;
  ZqWidget* drawerButton_ = nullptr;
  ZqWidget* settingsButton_ = nullptr;
  ZqWidget* helpButton_ = nullptr;
  ZqPopupMenuWidget* helpMenu_ = nullptr;
  ZqWidget* presetsButton_ = nullptr;
  ZqPopupMenuWidget* presetsMenu_ = nullptr;
  ZqTextWidget* presetName_ = nullptr;
  ZqWidget* undoButton_ = nullptr;
  ZqWidget* redoButton_ = nullptr;
  ZqToggleWidget* aToggle_ = nullptr;
  ZqToggleWidget* bToggle_ = nullptr;
  ZqPushButtonWidget* copyButton_ = nullptr;

  YqBasicTimer2* activityTimer_ = nullptr;
  YqBasicTimer2* blinkTimer_ = nullptr;
  ZqWidget* blinkTarget_ = nullptr;
  ZqColor blinkSaved_{0, 0, 0, 255};
  uint32_t blinkCount_ = 0;

  QvVarnholtLibrarianWorker* librarian_ = nullptr;
  const RwWeb* web_ = nullptr;
  int32_t appId_ = 0;
  YqBasicTimer* pollTimer_ = nullptr;
  bool factorySave_ = false;
  YqBasicTimer* nameTimer_ = nullptr;
  ZqFont nameFont_;
  ZqFont nameItalic_;
  int32_t nameTextSize_ = 0;
  QvString renameSource_;
  QvString userPresetFolder_;
  // The overwrite question's file, the box's context until its answer.
  QvVariant overwrite_;
};
