// RwDialog: message boxes, file and folder pickers and window utilities of
// the framework, on the dialog manager. Boxes and pickers are registered by
// owner window (null is the desktop: at most one box and one picker each),
// so the framework can ask whether one is open and close it; every entry
// keeps its delegate, so the delegate's own can be closed before it goes.
// Everything but the registries' questions belongs to the UI thread, the
// thread of the first Startup.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/dialogs/dialog_base_units.h"
#include "app/dialogs/dialog_template.h"
#include "gui/toolkit/core/zq_window_port.h"
#include "gui/toolkit/port/zq_window_port_base.h"

class IQvDlgCtrl;
struct QvDlgControl;

class RwDialog {
 public:
  // Asked first for a control's adapter (the native dialog layer's).
  typedef IQvDlgCtrl* (*AdapterFactory)(QvDlgControl* control, void* userData, void* owner);

  // Kinds of buttons and icons of a box.
  enum Buttons : int32_t { kOk = 0, kOkCancel = 1, kYesNo = 2, kYesNoCancel = 3, kRetryCancel = 4, kCancelTryContinue = 5 };
  enum Icon : int32_t { kInformation = 0, kWarning = 1, kError = 2, kQuestion = 3 };
  // Results.
  enum Result : int32_t {
    kResultOk = 0,
    kResultCancel = 1,
    kResultYes = 2,
    kResultNo = 3,
    kResultRetry = 4,
    kResultContinue = 5,
    kResultClosedByProgram = 6,
    kResultNotUIThread = -1,
  };

  struct MsgBoxParams {
    ZqNativeWindow owner = nullptr;  // null: the desktop
    const char* caption = nullptr;
    const char* text = nullptr;
    int32_t icon = kInformation;
    int32_t buttons = kOk;
    bool checkBox = false;
    const char* checkBoxText = nullptr;
    bool checked = false;
  };

  class IMsgBoxCompletionDelegate {
   public:
    virtual ~IMsgBoxCompletionDelegate() = default;
    virtual void MsgBoxCompleted(int32_t dlgID, int32_t result, bool checked, void* context) = 0;
  };

  enum FileMode : int32_t { kOpen = 0, kSave = 1, kFolder = 2 };

  struct FileDlgParams {
    ZqNativeWindow owner = nullptr;
    int32_t mode = kOpen;
    const char* title = nullptr;
    const char* initialFolder = nullptr;  // empty or missing: Documents
    const char* filter = nullptr;         // "Presets|*.vorn;*.iwv|All files|*.*||"
    const char* initialFile = nullptr;    // save mode
    const char* defaultExtension = nullptr;
    bool multipleSelection = false;       // open mode only
  };

  struct FileDlgResult {
    std::vector<std::string> paths;
    uint32_t count = 0;
    // The folder the picker showed at its end.
    std::string folder;
  };

  class IFileDlgCompletionDelegate {
   public:
    virtual ~IFileDlgCompletionDelegate() = default;
    virtual void FileDlgCompleted(int32_t dlgID, bool ok, FileDlgResult* result) = 0;
  };

  // ---- Start-up ----
  // Counted; the first call records its thread as the UI thread, the
  // factory and the flags (bit 0 is recorded and changes nothing: the
  // manager sees the boxes' keys itself). Always 0.
  static int32_t Startup(uint32_t flags, AdapterFactory factory, void* userData);
  // The last one closes every box and picker without report. Always 0.
  static int32_t Shutdown();
  static uint32_t GetVersion() { return 0x10000; }
  static bool IsUIThread();
  static uint32_t GetStartupFlags();
  static AdapterFactory GetAdapterFactory(void** userData);
  // The adapter a native dialog would give control, owned by the caller;
  // once the control's dialog is destroyed it answers as for a missing
  // window. Null for kinds without one.
  static IQvDlgCtrl* CreateControlAdapter(QvDlgControl* control);

  // ---- Message boxes ----
  // Blocking, in the dialog manager's nested loop: the result; -1 off the
  // UI thread, 6 when the program closed it. checked gets the check box.
  static int32_t ShowMessageBox(const MsgBoxParams* params, bool* checked);
  // Opens the box and returns; the delegate hears its end on the UI
  // thread. Nothing off the UI thread. A second box for the owner closes
  // the first without its report.
  static void ShowMessageBoxAsync(const MsgBoxParams* params, int32_t dlgID, IMsgBoxCompletionDelegate* delegate,
                                  void* context);
  static bool IsMessageBoxOpen(ZqNativeWindow owner);
  // Any open box of the owner goes without report (a blocking one answers
  // 6); then the callback.
  static void CloseMessageBox(ZqNativeWindow owner, void (*callback)(void*), void* userData);
  // Our boxes take their own keys: never.
  static bool IsDialogMessage(const void*) { return false; }

  // ---- Pickers ----
  // Opens the picker and returns; the delegate hears its end on the UI
  // thread once the window is closed. A second request for an owner that
  // has one completes at once with ok false.
  static void RunFileDialog(const FileDlgParams* params, int32_t dlgID, IFileDlgCompletionDelegate* delegate);
  static bool IsFileDialogOpen(ZqNativeWindow owner);
  // Ends the owner's picker at once without report; then the callback.
  static void CloseFileDialog(ZqNativeWindow owner, void (*callback)(void*), void* userData);

  // Closes the boxes and pickers of this delegate without report.
  static void CancelForDelegate(const void* delegate);

  // ---- Layout ----
  // The pixel extent of one line of text in the box's font.
  typedef ZqPoint (*TextExtent)(const std::string& line, void* userData);
  struct MessageBoxLayout {
    QvDlgTemplate dialog{};
    std::vector<QvDlgItemTemplate> items;
    std::vector<std::string> texts;  // the items' texts, which the items point into
    int32_t textWidth = 0, lineHeight = 0, textHeight = 0, textTop = 0, contentBottom = 0, panelHeight = 0;
  };
  // The box's template in dialog units, text measured by extent (null: the
  // dialog font through the draw context) against base.
  static void LayoutMessageBoxTemplate(const MsgBoxParams& params, QvDlgBaseUnits base, TextExtent extent,
                                       void* userData, MessageBoxLayout* out);
  // W, one line's height and the number of lines by the same rule.
  static void MeasureText(const char* text, int32_t* width, int32_t* height, int32_t* lines);

  // ---- Window utilities (each does nothing for a missing window) ----
  static ZqNativeWindow CreateTopLevelWindow(int32_t kind, int32_t x, int32_t y, int32_t width, int32_t height,
                                             const char* title, uint32_t flags, const char* className);
  static void SetWindowTitle(ZqNativeWindow window, const char* title);
  static void ShowWindow(ZqNativeWindow window, bool show, bool activate);
  static bool IsWindowVisible(ZqNativeWindow window);
  static bool IsWindowActive(ZqNativeWindow window);
  static void CloseWindow(ZqNativeWindow window, bool destroy);
  // Centring rule A over the window over (the work area when it is none).
  static void CentreWindow(ZqNativeWindow window, ZqNativeWindow over);
  static void MoveWindowTo(ZqNativeWindow window, int32_t x, int32_t y);
  static void ResizeWindow(ZqNativeWindow window, int32_t width, int32_t height);
  static void GetWindowRect(ZqNativeWindow window, int32_t* x, int32_t* y, int32_t* width, int32_t* height);
  // The port's message filter; the previous one.
  static ZqPortMessageFilter SubclassWindow(ZqNativeWindow window, ZqPortMessageFilter filter, void* userData);
};
