// QvDlgWindow: one open dialog of the dialog manager. It is a top-level
// window of the window port (X11 beside an X11 owner, headless beside a
// headless one) whose client area shows the template's controls in one
// plain look; it takes mouse and keys itself and reports to its dialog
// procedure what the system's dialog manager would (init, commands and
// notifications, focus, scrolls, timers, close, destroy).
//
// The manager owns its dialogs: QvDlgCreate makes one, QvDlgWindow::Destroy
// ends it (WM_DESTROY, then the window goes); a destroyed dialog is freed
// once no call of its own is on the stack. UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/dialog_base_units.h"
#include "app/dialogs/dialog_control.h"
#include "app/dialogs/dialog_messages.h"
#include "app/dialogs/dialog_template.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_window_port.h"

class ZqDrawContext;
class ZqWindowPortBase;
struct QvModuleRecord;
class QvDlgView;

class QvDlgWindow {
 public:
  ~QvDlgWindow();
  QvDlgWindow(const QvDlgWindow&) = delete;
  QvDlgWindow& operator=(const QvDlgWindow&) = delete;

  // ---- Facts ----
  ZqNativeWindow GetWindow() const;
  ZqNativeWindow GetOwner() const { return owner_; }
  ZqWindowPortBase* GetPort() const { return port_.get(); }
  const QvModuleRecord* GetModule() const { return module_; }
  // The template's numbers; its items and texts are read at creation only,
  // so a template built for one dialog may go once the dialog is open.
  const QvDlgTemplate& GetTemplate() const { return template_; }
  QvDlgBaseUnits GetBaseUnits() const { return units_; }
  bool IsDestroyed() const { return destroyed_; }
  void* GetUserData() const { return userData_; }
  void SetUserData(void* data) { userData_ = data; }
  // The client area's size in pixels: the size last asked for until the
  // window system has applied it (X11 applies it later).
  ZqPoint GetClientSize() const;
  // A client area of another size than the template's.
  void SetClientSize(ZqPoint size);

  // ---- Controls ----
  const std::vector<std::unique_ptr<QvDlgControl>>& Controls() const { return controls_; }
  // The first control with the id; null when none.
  QvDlgControl* GetControl(int32_t id) const;
  QvDlgControl* GetFocus() const { return focus_; }
  // Moves the focus with its kill and set notifications; null clears it.
  void SetFocus(QvDlgControl* control);
  // Text of a control (an edit reports kQvEnChange, as the system does for
  // any change of an edit's text) or of the dialog's title (null control).
  void SetText(QvDlgControl* control, const char* utf8);
  void Enable(QvDlgControl* control, bool enabled);
  void Show(QvDlgControl* control, bool visible);
  // The page template's controls added over this dialog at origin (client
  // pixels), after the others and so above them; the page's default
  // button does not change the dialog's. The new controls, in order.
  std::vector<QvDlgControl*> AddPage(const QvDlgTemplate& page, ZqPoint origin);
  // A list-view row's selection with its kQvLvnItemChanged.
  void SetRowSelected(QvDlgControl* control, int32_t row, bool selected);
  // The id Return clicks when no push button has the focus; 0 none.
  int32_t GetDefaultId() const { return defaultId_; }
  void SetDefaultId(int32_t id);
  // The control shows what its fields say now.
  void Redraw(const QvDlgControl* control);

  // ---- The window ----
  // Shows or hides the whole dialog.
  void ShowWindow(bool visible);
  bool IsWindowVisible() const;
  // A repeating kQvWmTimer of this id; again with the same id restarts it.
  void SetTimer(uint32_t id, uint32_t periodMs);
  void KillTimer(uint32_t id);
  // Ends a blocking run with result; a modeless dialog is only hidden.
  void End(intptr_t result);
  bool IsEnded() const { return ended_; }
  intptr_t GetResult() const { return result_; }
  // WM_DESTROY to the procedure, then the window goes.
  void Destroy();
  // Sends message to the procedure; what it answered.
  intptr_t Send(uint32_t message, uintptr_t wparam, intptr_t lparam);

  // ---- Input, from the dialog's view ----
  void Paint(ZqDrawContext& context, const ZqRect& clip);
  void MouseDown(ZqPoint point, int32_t button, uint8_t modifiers);
  void MouseUp(ZqPoint point, int32_t button);
  void MouseDrag(ZqPoint point);
  void DoubleClick(ZqPoint point, int32_t button, uint8_t modifiers);
  void Wheel(ZqPoint point, int32_t delta);
  // Keys go to the procedure instead when it wants them all.
  void KeyDown(ZqKeyCode key, uint8_t modifiers);
  void KeyUp(ZqKeyCode key, uint8_t modifiers);
  void Char(const char* utf8, int32_t count);
  // The window manager asked to close the window.
  void CloseRequested();
  // The window went away under the dialog.
  void WindowGone();

 private:
  friend QvDlgWindow* QvDlgCreateIndirect(const QvModuleRecord*, const QvDlgTemplate&, ZqNativeWindow, QvDlgProc,
                                          void*, intptr_t);
  friend void QvDlgEnterCall(QvDlgWindow* dialog);
  friend void QvDlgLeaveCall(QvDlgWindow* dialog);
  friend void QvDlgCollectDestroyed();

  QvDlgWindow() = default;
  bool Open(const QvModuleRecord* module, const QvDlgTemplate& tpl, ZqNativeWindow owner, QvDlgProc proc,
            void* userData, intptr_t initParam);
  void BuildControls();
  std::vector<QvDlgControl*> BuildItems(const QvDlgItemTemplate* items, uint32_t count, ZqPoint origin,
                                        bool takesDefault);
  void Command(QvDlgControl* control, int32_t id, uint16_t code);
  intptr_t Notify(QvDlgControl* control, int32_t code);
  void ListViewChanged(QvDlgControl* control, int32_t row, uint32_t oldState, uint32_t newState);
  void Scroll(QvDlgControl* control, uint16_t code);
  void Click(QvDlgControl* control);
  void ClickId(int32_t id);
  bool WantsAllKeys();
  QvDlgControl* HitTest(ZqPoint point) const;
  QvDlgControl* NextTabStop(QvDlgControl* from, bool backwards) const;
  QvDlgControl* DefaultButton() const;
  void FocusNotify(QvDlgControl* control, bool gained);
  void SelectTab(QvDlgControl* control, int32_t index);
  void SelectComboItem(QvDlgControl* control, int32_t index);
  void SelectListRows(QvDlgControl* control, int32_t row, uint8_t modifiers);
  void SelectListBoxItem(QvDlgControl* control, int32_t index);
  void SetTrackbarPosition(QvDlgControl* control, int32_t position, uint16_t code);
  void EditKey(QvDlgControl* control, ZqKeyCode key, uint8_t modifiers);
  void EditInsert(QvDlgControl* control, const std::string& text);
  void CloseDropList(QvDlgControl* control);
  void RedrawAll();
  bool MakeWindow(ZqPoint size);
  void ShowNative(bool visible);

  std::unique_ptr<ZqWindowPortBase> port_;
  QvDlgView* view_ = nullptr;
  ZqNativeWindow owner_ = nullptr;
  const QvModuleRecord* module_ = nullptr;
  QvDlgTemplate template_{};
  std::string caption_;
  std::string fontFace_;
  QvDlgBaseUnits units_;
  QvDlgProc proc_ = nullptr;
  void* userData_ = nullptr;
  std::vector<std::unique_ptr<QvDlgControl>> controls_;
  QvDlgControl* focus_ = nullptr;
  QvDlgControl* pressed_ = nullptr;  // the control a left press began on
  bool pressInside_ = false;
  bool trackingThumb_ = false;
  int32_t thumbOffset_ = 0;
  int32_t defaultId_ = kQvIdOk;
  std::vector<uint32_t> timers_;
  bool ended_ = false;
  bool destroyed_ = false;
  bool hidden_ = false;
  // An X window is made unmapped and shown once its initialisation is done.
  bool showAfterInit_ = false;
  intptr_t result_ = 0;
  int32_t depth_ = 0;
  ZqPoint askedSize_;  // 0, 0 while none was asked for
};

// A dialog from the module's template id (null: no such template, or the
// window could not be made). A procedure that ends or destroys the dialog
// during kQvWmInitDialog still gets its window back here, ended.
QvDlgWindow* QvDlgCreate(const QvModuleRecord* module, uint32_t templateId, ZqNativeWindow owner, QvDlgProc proc,
                         void* userData, intptr_t initParam);
QvDlgWindow* QvDlgCreateIndirect(const QvModuleRecord* module, const QvDlgTemplate& tpl, ZqNativeWindow owner,
                                 QvDlgProc proc, void* userData, intptr_t initParam);
// The open dialog on this window; null when none.
QvDlgWindow* QvDlgFromWindow(ZqNativeWindow window);
int32_t QvDlgOpenCount();

// A dialog's own entry points (its view, its timers, its close request)
// are counted: a destroyed dialog is freed only once none is on the stack.
void QvDlgEnterCall(QvDlgWindow* dialog);
void QvDlgLeaveCall(QvDlgWindow* dialog);
// Frees the destroyed dialogs no call is inside of; the dialog loops call
// it between their steps.
void QvDlgCollectDestroyed();
// One step of every open dialog's window, then the collection: for loops
// that step their own windows only.
void QvDlgStepAll();
// Destroys every dialog (at the framework's shutdown).
void QvDlgDestroyAll();

// Called with every dialog once it shows, before any input: tests script
// their input from here. Null removes it.
typedef void (*QvDlgShowHook)(QvDlgWindow* dialog, void* userData);
void QvDlgSetShowHook(QvDlgShowHook hook, void* userData);

// Dialogs without an owner open on X11 when an X server answers, else
// headless; tests choose headless.
void QvDlgSetHeadlessWithoutOwner(bool headless);
