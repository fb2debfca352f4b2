// QvZqDialog: a native dialog whose client area is a toolkit window showing
// one skin panel. It opens an empty frame (102 unless told otherwise),
// wants every key so that the skin hears them, puts a child window with a
// port over its client area, loads the panel into that window's root
// through the application's widget factory and takes the panel's size. Its
// controller (QvZqDialogController) decides whether it may close; command
// 1001 ends it from its own message loop.
#pragma once

#include <cstdint>

#include "app/dialogs/qv_dialog.h"
#include "foundation/qv_string.h"
#include "gui/toolkit/core/zq_root_widget.h"

class QvZqDialogController;
class QvZqWidgetFactory;

class QvZqDialog : public QvDialog {
 public:
  // The private end-with-result command: 1 accepts, 2 cancels (each when
  // the controller agrees), any other result ends without asking.
  static constexpr int32_t kEndCommand = 1001;

  QvZqDialog(const QvString& title, const QvString& panelXml, const QvModuleRecord* module,
             ZqNativeWindow parent, QvZqWidgetFactory* factory, QvZqDialogController* controller,
             uint32_t templateId = kFrameTemplateId);
  ~QvZqDialog() override;

  // False ends the dialog with -1199: no window for the skin, a panel that
  // does not load, or a controller that refuses it. The window takes the
  // panel's size either way.
  bool OnInitDialog() override;
  // The controller lets go of the panel; the skin's window goes.
  void OnDestroy() override;
  void OnPostedCommand(int32_t command, int32_t result, int32_t b, int32_t c, uint64_t d,
                       uint64_t e) override;
  bool OnOK() override;
  bool OnCancel() override;
  // The keys the manager hands on go to the skin's root.
  bool OnMessage(uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t* result) override;
  // Steps the skin's window: whatever loop steps the frame runs the skin's
  // posted messages, ticks and paints too.
  void OnTimer(uint32_t tickCount) override;

  // Any thread.
  void PostEndCommand(int32_t result) { PostCommand(kEndCommand, result, 0, 0, 0, 0); }

  // The skin's root while the dialog is open; null otherwise.
  ZqRootWidget* GetRootWidget() const { return root_; }
  ZqNativeWindow GetSkinWindow() const { return skinWindow_; }
  QvZqDialogController* GetController() const { return controller_; }
  // A kept dialog gets its controller back for its next run.
  void SetController(QvZqDialogController* controller) { controller_ = controller; }
  const QvString& GetTitle() const { return title_; }
  const QvString& GetPanelXml() const { return panelXml_; }

 private:
  static constexpr uint32_t kFrameTemplateId = 102;

  QvString title_;
  QvString panelXml_;
  ZqRootWidget* root_ = nullptr;
  ZqNativeWindow skinWindow_ = nullptr;
  QvZqWidgetFactory* factory_;
  QvZqDialogController* controller_;
};
