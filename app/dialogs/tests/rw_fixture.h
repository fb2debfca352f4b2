// The dialog fixture with the message-box and picker library started, and
// delegates that log what they hear ("box 7 0 checked", "files 3 ok
// <paths...> in <folder>").
#pragma once

#include <string>
#include <vector>

#include "app/dialogs/rw_dialog.h"
#include "app/dialogs/tests/dialog_fixture.h"
#include "gui/toolkit/port/zq_window_registry.h"

struct RwBoxLog : RwDialog::IMsgBoxCompletionDelegate {
  std::vector<std::string> heard;
  void MsgBoxCompleted(int32_t dlgID, int32_t result, bool checked, void*) override {
    std::string line = QvDlgLine("box ", dlgID);
    line.append(QvDlgLine(" ", result));
    line.append(checked ? " checked" : " clear");
    heard.push_back(line);
  }
};

struct RwFileLog : RwDialog::IFileDlgCompletionDelegate {
  std::vector<std::string> heard;
  void FileDlgCompleted(int32_t dlgID, bool ok, RwDialog::FileDlgResult* result) override {
    std::string line = QvDlgLine("files ", dlgID);
    line.append(ok ? " ok" : " not");
    for (const std::string& p : result->paths) {
      line.append(" ");
      line.append(p);
    }
    line.append(" in ");
    line.append(result->folder);
    heard.push_back(line);
  }
};

class RwDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    RwDialog::Startup(0, nullptr, nullptr);
  }
  void TearDown() override {
    RwDialog::Shutdown();
    DialogTest::TearDown();
  }
  // The dialog the owner's box or picker runs in.
  QvDlgWindow* Newest() const;
};
