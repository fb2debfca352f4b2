// QvDialog: the native dialog product code derives from. It runs a template
// of its module blocking (RunModal), non-blocking with the owner held
// (BeginModal) or modeless (Create), routes what the dialog manager reports
// into its hooks, keeps an adapter per control id and takes commands from
// any thread (PostCommand). Runs, ends and hooks belong to the UI thread
// RwDialog::Startup recorded; the same object can run again once its
// window is gone. End a dialog before deleting it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "app/dialogs/qv_dlg_command_queue.h"
#include "app/dialogs/qv_dlg_ctrl.h"
#include "gui/toolkit/core/zq_window_port.h"

struct QvModuleRecord;
class QvDlgImpl;

typedef std::map<unsigned long, IQvDlgCtrl*> QvDlgMap;

class QvDialog {
 public:
  class IDialogCompletionDelegate {
   public:
    virtual ~IDialogCompletionDelegate() = default;
    // On the UI thread, once the window of a non-blocking or modeless run
    // is gone.
    virtual void DialogCompleted(QvDialog* dialog, int32_t result, void* context) = 0;
  };

  // flags bit 0: the dialog wants every key (a skin inside it takes them).
  QvDialog(const QvModuleRecord* module, int32_t templateId, ZqNativeWindow parent, uint32_t flags);
  virtual ~QvDialog();
  QvDialog(const QvDialog&) = delete;
  QvDialog& operator=(const QvDialog&) = delete;

  // 0 once open; -1197 off the UI thread, without template or window;
  // -1195 while open; a refused initialisation tells the delegate -1199
  // and gives -1197.
  virtual int32_t BeginModal(bool centre, IDialogCompletionDelegate* delegate, void* context);
  // The result the dialog ended with (-1197, -1195 as above; -1199 when its
  // initialisation refused).
  virtual int32_t RunModal(bool centre);
  virtual int32_t Create(bool centre, IDialogCompletionDelegate* delegate, void* context);
  virtual void End(int32_t result);
  // Binds the controls into the map; false ends the dialog with -1199.
  virtual bool OnInitDialog();
  // The window is going: the queue closes, the timer stops, the adapters go.
  virtual void OnDestroy();
  // A push button other than OK and Cancel.
  virtual bool OnCommand(int32_t id) {
    (void)id;
    return false;
  }
  // byUser false: the program changed it through an adapter. extra: the
  // list view's QvDlgListViewNotify, else null.
  virtual void OnControlChanged(int32_t id, bool byUser, void* extra) {
    (void)id;
    (void)byUser;
    (void)extra;
  }
  virtual void OnControlNotify(int32_t id, bool focusGained, QvDlgControl* control) {
    (void)id;
    (void)focusGained;
    (void)control;
  }
  virtual void OnPostedCommand(int32_t command, int32_t a, int32_t b, int32_t c, uint64_t d, uint64_t e) {
    (void)command;
    (void)a;
    (void)b;
    (void)c;
    (void)d;
    (void)e;
  }
  virtual void OnTimer(uint32_t tickCount) { (void)tickCount; }
  // True ends the dialog with 1 (OK) or 2 (Cancel, Escape, Close).
  virtual bool OnOK() { return true; }
  virtual bool OnCancel() { return true; }
  virtual bool ReservedHook() { return true; }
  // Whatever the layer did not consume; true with *result when handled.
  virtual bool OnMessage(uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
    (void)message;
    (void)wparam;
    (void)lparam;
    (void)result;
    return false;
  }

  ZqNativeWindow GetWindowHandle() const;
  const QvModuleRecord* GetModuleInstance() const { return module_; }
  int32_t SetTitle(const char* utf8);
  void Show(bool visible);
  bool IsVisible() const;
  // The adapter of id, else the shared null control.
  IQvDlgCtrl* GetControl(unsigned long id) const;
  QvDlgControl* GetControlWindow(unsigned long id) const { return GetControl(id)->GetWindow(); }
  int32_t EnableControl(unsigned long id, bool enabled);
  bool IsControlEnabled(unsigned long id) const { return GetControl(id)->IsEnabled(); }
  int32_t ShowControl(unsigned long id, bool visible);
  bool IsControlVisible(unsigned long id) const { return GetControl(id)->IsVisible(); }
  // Any thread: queued and the window woken; dropped when the queue is
  // full or the window gone.
  void PostCommand(int32_t command, int32_t a, int32_t b, int32_t c, uint64_t d, uint64_t e);
  void StartTimer(int32_t milliseconds);
  void StopTimer();
  void EnableCloseCommand(bool enabled);
  // Delivers what was queued when the wake came; used by the layer.
  void DrainPostedCommands(uintptr_t wparam);

  QvDlgImpl* GetImpl() const { return impl_.get(); }
  QvDlgMap* GetMap() { return &map_; }
  QvDlgCommandQueue* GetQueue() { return &queue_; }

 private:
  void DeleteAdapters();

  const QvModuleRecord* module_;
  std::unique_ptr<QvDlgImpl> impl_;
  QvDlgMap map_;
  QvDlgCommandQueue queue_;
  // Cleared by the destructor: a drain whose command deleted the dialog
  // (its completion may) stops without touching it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // Set by the teardown: a drain under way stops.
  bool drainStopped_ = false;
};

// The wake's wparam ('CKEV') and message.
constexpr uintptr_t kQvDlgWakeParam = 0x434B4556u;
constexpr uint32_t kQvDlgWakeMessage = 0x0400 + 133;
