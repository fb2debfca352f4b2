// Native dialogs over the headless dialog fixture: a module with the test
// templates (600 everything, 601 radio groups, 602 and 603 lists with
// their initialisation records, 604 one control of each adapter, 605 two pictures, 606 a tab
// whose pages are 607 "OUTPUT" and 608 "advanced_routing", its third page missing) and a
// dialog that logs its hooks ("changed 11 user", "command 7", "completed
// 5") and the commands posted to it.
#pragma once

#include <string>
#include <vector>

#include "app/dialogs/qv_dialog.h"
#include "app/dialogs/tests/rw_fixture.h"
#include "app/utilities/module_record.h"

extern const QvModuleRecord kQvNativeTestModule;

class LoggedDialog : public QvDialog, public QvDialog::IDialogCompletionDelegate {
 public:
  LoggedDialog(uint32_t templateId, ZqNativeWindow parent, uint32_t flags = 0)
      : QvDialog(&kQvNativeTestModule, templateId, parent, flags) {}

  bool OnInitDialog() override;
  bool OnCommand(int32_t id) override;
  void OnControlChanged(int32_t id, bool byUser, void* extra) override;
  void OnPostedCommand(int32_t command, int32_t a, int32_t b, int32_t c, uint64_t d, uint64_t e) override;
  void DialogCompleted(QvDialog* dialog, int32_t result, void* context) override;
  bool OnMessage(uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t* result) override;

  std::vector<std::string> log;
  std::vector<int32_t> posted;
  bool refuseInit = false;
  int32_t endOnPosted = -1;      // End(5) when this command arrives
  int32_t repostOnPosted = -1;   // posts command + 100 when this one arrives
  int32_t tabChangeAnswer = -1;  // handles a tab's selection-changing with this result
};

class NativeDialogTest : public RwDialogTest {
 protected:
  ZqNativeWindow Owner() const { return owner_->GetNativeWindow(); }
  // The manager's window of an open dialog.
  static QvDlgWindow* WindowOf(QvDialog& dialog) { return QvDlgFromWindow(dialog.GetWindowHandle()); }
  static std::vector<std::string> Take(LoggedDialog& dialog);
};
