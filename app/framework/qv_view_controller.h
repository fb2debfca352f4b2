// QvViewController: the logic of one widget subtree. It listens to its
// widget's notifications, takes UI events and command queries from its
// parent, owns its child controllers, and opens message boxes and pickers
// whose answers come back to it on the UI thread.
#pragma once

#include <cstdint>

#include "app/dialogs/rw_dialog.h"
#include "app/framework/qv_file_list.h"
#include "app/framework/qv_ui_event.h"
#include "foundation/qv_array.h"
#include "foundation/qv_string.h"
#include "gui/toolkit/core/zq_widget.h"

class QvApp;
struct QvCommandState;

class QvViewController : public ZqWidget::INotifyReceiver,
                         public RwDialog::IMsgBoxCompletionDelegate,
                         public RwDialog::IFileDlgCompletionDelegate {
 public:
  // Listens to widget when one is given.
  QvViewController(QvApp* app, ZqWidget* widget, bool ownsWidget);
  // The panel through the app's widget factory; the controller owns what
  // it loads, and has no widget when the load fails.
  QvViewController(QvApp* app, const char* panelFile);
  QvViewController(const QvViewController&) = delete;
  QvViewController& operator=(const QvViewController&) = delete;
  // Stops listening, cancels its boxes and pickers, deletes the children,
  // and deletes an owned widget that hangs in no parent.
  ~QvViewController() override;

  // ---- The virtual interface, in its order ----

  // '!rwd' from its own widget: WidgetWillBeDestroyed, then the widget is
  // forgotten; '!ule' from it: ViewDidDisappear.
  virtual void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context);
  virtual void ViewWillAppear() {}
  virtual void ViewDidAppear() {}
  virtual void ViewWillDisappear() {}
  virtual void ViewDidDisappear() {}
  // A picker's result for this controller is taken here; everything else
  // goes to the children in order.
  virtual void HandleUIEvent(const QvUIEvent& event);
  // The children's first true answer.
  virtual bool QueryCommandState(uint32_t command, QvCommandState* state);
  virtual void FileDialogCompleted(int32_t /*dlgID*/, const QvFileList& /*files*/) {}
  virtual void WidgetWillBeDestroyed() {}

  void MsgBoxCompleted(int32_t, int32_t, bool, void*) override {}
  // On the completing side: the result goes back as event 0x10002 for "vc",
  // while the app's queue is open.
  void FileDlgCompleted(int32_t dlgID, bool ok, RwDialog::FileDlgResult* result) override;

  void AddChild(QvViewController* child);
  // A child made for one showing of a panel goes with the panel.
  void DeleteChild(QvViewController* child);
  // The widget and its ancestors shown, in a tree with a root.
  bool IsVisible() const;
  void ShowMessage(int32_t icon, const QvString& text);
  // Yes/No with the question icon, a check box when checkText is not empty.
  void AskQuestion(int32_t dlgID, const QvString& text, void* context, const QvString& checkText);
  void RunFileDialog(const RwDialog::FileDlgParams& params, int32_t dlgID);

  QvApp* GetApp() const { return app_; }
  ZqWidget* GetWidget() const { return widget_; }
  bool OwnsWidget() const { return ownsWidget_ != 0; }
  QvViewController* GetParentController() const { return parent_; }
  uint32_t GetChildCount() const { return children_.GetCount(); }
  QvViewController* GetChild(uint32_t index) const { return children_[index]; }

 private:
  void OnNotify(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) final {
    HandleWidgetMessage(code, sender, data, context);
  }

  QvApp* app_;
  ZqWidget* widget_ = nullptr;
  int32_t ownsWidget_ = 0;
  QvViewController* parent_ = nullptr;
  QvArray<QvViewController*> children_{8, 8};
};
