// The dialog manager's and the message boxes' real checks, and the names
// a picker lists.
// - dialog: an X11 owner window and over it a dialog with the five control
//   kinds of the update reminder (default push button, push button, icon,
//   text, etched line). It prints "init <map state>" (Xlib's, of the
//   dialog's window while its procedure initialises it), then "ready
//   <owner> <dialog> <base x> <base y>" once both are mapped, then every
//   command the dialog procedure hears as "command <id> <code>". The
//   template's numbers are in check_dialog_x11.py too.
// - box: an OK/Cancel box with a check box over an X11 owner; "ready <box>
//   <check x> <check y>" (the check box's centre), then "box <id> <result>
//   <checked|clear>" when it ends.
// - native: a native dialog held over an X11 owner (check box 10, OK);
//   "ready <dialog> <check x> <check y> <ok x> <ok y>", then its hooks as
//   "changed <id> user|program", "posted <command>" and "completed
//   <result>"; "post" posts command 3 from another thread, "owner" prints
//   "owner enabled|held".
// All take "sync" (answered "synced") and "quit" from stdin.
// - list FOLDER PATTERNS [folders]: the names a headless picker lists for
//   the folder with the ";"-separated patterns, one a line.
#include <poll.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <clocale>
#include <functional>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/dialogs/dialog_messages.h"
#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/dialog_window.h"
#include "app/dialogs/qv_dialog.h"
#include "app/dialogs/rw_dialog.h"
#include "app/utilities/module_record.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_x11.h"
#include "tools/probe/probe_main.h"

namespace {

constexpr uint32_t kShown = kQvWsChild | kQvWsVisible;

const QvDlgItemTemplate kItems[] = {
    {"Button", 1, kShown | kQvWsTabStop | kQvBsDefPushButton, "OK", 210, 66, 50, 14},
    {"Button", 2, kShown | kQvWsTabStop, "Remind Me Later", 130, 66, 74, 14},
    {"Static", 103, kShown | kQvSsIcon, "#32516", 7, 7, 21, 20},
    {"Static", 102, kShown, "A new version is ready to download.", 40, 10, 220, 40},
    {"Static", -1, kShown | kQvSsEtchedHorz, "", 7, 58, 253, 1},
};

const QvDlgTemplate kTemplate = {104, kQvWsPopup | kQvWsCaption | kQvWsSysMenu | kQvDsModalFrame, "Dialog",
                                 "MS Shell Dlg", 8, 267, 87, kItems,
                                 static_cast<uint32_t>(sizeof kItems / sizeof kItems[0])};

intptr_t Proc(QvDlgWindow* dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == kQvWmInitDialog) {
    // What the server shows of the window while its procedure builds it.
    auto* port = dynamic_cast<ZqWindowPortX11*>(dialog->GetPort());
    XWindowAttributes attrs{};
    if (port) {
      XSync(port->GetDisplay(), False);
      XGetWindowAttributes(port->GetDisplay(), port->GetXWindow(), &attrs);
    }
    std::printf("init %d\n", port ? attrs.map_state : -1);
    std::fflush(stdout);
  }
  if (message == kQvWmCommand) {
    std::printf("command %d %u\n", QvDlgCommandId(wparam), QvDlgCommandCode(wparam));
    std::fflush(stdout);
  }
  return message == kQvWmInitDialog;
}

// Steps the owner and every dialog, answering stdin, until "quit"; other
// commands go to more.
void Loop(ZqWindowPortX11* owner, const std::function<void(const std::string&)>& more = nullptr) {
  std::string pending;
  for (bool running = true; running && owner->IsAttached();) {
    std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
    for (int fd : owner->GetFds()) fds.push_back({fd, POLLIN, 0});
    poll(fds.data(), fds.size(), 10);
    owner->Dispatch();
    QvDlgStepAll();
    if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
    char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t eol; running && (eol = pending.find('\n')) != std::string::npos;) {
      const std::string command = pending.substr(0, eol);
      pending.erase(0, eol + 1);
      if (command == "sync") {
        XSync(owner->GetDisplay(), False);
        owner->Dispatch();
        QvDlgStepAll();
        std::printf("synced\n");
        std::fflush(stdout);
      } else if (command == "quit") {
        running = false;
      } else if (more) {
        more(command);
      }
    }
  }
}

std::unique_ptr<ZqWindowPortX11> Owner() {
  std::setlocale(LC_ALL, "C.UTF-8");
  ZqToolkitInit(0);
  auto owner = ZqWindowPortX11::CreateTopLevel("dialog owner", 500, 300, 0);
  if (owner) owner->GetRootWidget()->SetVisible(true, false);
  return owner;
}

// Until the window shows a paint on the server.
void ShowPainted(ZqWindowPortX11* owner, QvDlgWindow* dialog) {
  ZqWindowPortBase* port = dialog->GetPort();
  owner->RunUntil([&] { return owner->IsMapped() && port->IsMapped(); }, 5000);
  port->InvalidateRect(nullptr);
  QvDlgStepAll();
  XSync(owner->GetDisplay(), False);
}

int RunDialog(int, char**) {
  auto owner = Owner();
  if (!owner) {
    std::fprintf(stderr, "no X11 port\n");
    return 1;
  }
  QvDlgWindow* dialog = QvDlgCreateIndirect(nullptr, kTemplate, owner->GetNativeWindow(), Proc, nullptr, 0);
  if (!dialog) {
    std::fprintf(stderr, "no dialog\n");
    return 1;
  }
  ShowPainted(owner.get(), dialog);
  std::printf("ready %lu %lu %d %d\n", static_cast<unsigned long>(owner->GetXWindow()),
              static_cast<unsigned long>(reinterpret_cast<uintptr_t>(dialog->GetWindow())), dialog->GetBaseUnits().x,
              dialog->GetBaseUnits().y);
  std::fflush(stdout);
  Loop(owner.get());
  QvDlgDestroyAll();
  owner.reset();
  ZqToolkitShutdown();
  return 0;
}

struct PrintBox : RwDialog::IMsgBoxCompletionDelegate {
  void MsgBoxCompleted(int32_t dlgID, int32_t result, bool checked, void*) override {
    std::printf("box %d %d %s\n", dlgID, result, checked ? "checked" : "clear");
    std::fflush(stdout);
  }
};

int RunBox(int, char**) {
  auto owner = Owner();
  if (!owner) {
    std::fprintf(stderr, "no X11 port\n");
    return 1;
  }
  RwDialog::Startup(0, nullptr, nullptr);
  RwDialog::MsgBoxParams params;
  params.owner = owner->GetNativeWindow();
  params.caption = "Ironwake";
  params.text = "The preset has changed.\nSave it before loading another one?";
  params.icon = RwDialog::kQuestion;
  params.buttons = RwDialog::kOkCancel;
  params.checkBox = true;
  params.checkBoxText = "Do not ask again";
  PrintBox delegate;
  QvDlgWindow* box = nullptr;
  QvDlgSetShowHook([](QvDlgWindow* d, void* user) { *static_cast<QvDlgWindow**>(user) = d; }, &box);
  RwDialog::ShowMessageBoxAsync(&params, 42, &delegate, nullptr);
  QvDlgSetShowHook(nullptr, nullptr);
  if (!box) {
    std::fprintf(stderr, "no box\n");
    return 1;
  }
  ShowPainted(owner.get(), box);
  const ZqRect check = box->GetControl(107)->rect;
  std::printf("ready %lu %d %d\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(box->GetWindow())),
              check.left + 6, (check.top + check.bottom) / 2);
  std::fflush(stdout);
  Loop(owner.get());
  RwDialog::Shutdown();
  QvDlgDestroyAll();
  owner.reset();
  ZqToolkitShutdown();
  return 0;
}

int RunList(int argc, char** argv) {
  if (argc < 3) return 2;
  ZqToolkitInit(0);
  QvDlgSetHeadlessWithoutOwner(true);
  RwDialog::Startup(0, nullptr, nullptr);
  const std::string filter = std::string("Chosen|") + argv[2] + "||";
  RwDialog::FileDlgParams params;
  params.mode = argc > 3 && std::string(argv[3]) == "folders" ? RwDialog::kFolder : RwDialog::kOpen;
  params.initialFolder = argv[1];
  params.filter = filter.c_str();
  QvDlgWindow* picker = nullptr;
  QvDlgSetShowHook([](QvDlgWindow* d, void* user) { *static_cast<QvDlgWindow**>(user) = d; }, &picker);
  RwDialog::RunFileDialog(&params, 1, nullptr);
  QvDlgSetShowHook(nullptr, nullptr);
  if (!picker) return 1;
  for (const QvDlgListRow& row : picker->GetControl(1003)->rows) std::printf("%s\n", row.cells[0].c_str());
  RwDialog::Shutdown();
  ZqToolkitShutdown();
  return 0;
}

const QvDlgItemTemplate kNativeItems[] = {
    {"Button", 1, kShown | kQvWsTabStop | kQvBsDefPushButton, "OK", 120, 50, 50, 14},
    {"Button", 10, kShown | kQvWsTabStop | kQvBsAutoCheckBox, "Keep the tone", 7, 10, 100, 10},
    {"msctls_trackbar32", 20, kShown | kQvWsTabStop, "", 7, 26, 160, 15},
};
const QvDlgTemplate kNativeTemplate = {200, kQvWsPopup | kQvWsCaption | kQvDsModalFrame, "Native dialog",
                                       "MS Shell Dlg", 8, 180, 72, kNativeItems,
                                       static_cast<uint32_t>(sizeof kNativeItems / sizeof kNativeItems[0])};
const QvDlgTemplate* const kNativeTemplates[] = {&kNativeTemplate, nullptr};
const QvModuleRecord kNativeModule = {"Probe", {1, 0, 0, 0}, "Ironwake: Probe", kNativeTemplates, nullptr, nullptr};

class PrintedDialog : public QvDialog, public QvDialog::IDialogCompletionDelegate {
 public:
  explicit PrintedDialog(ZqNativeWindow owner) : QvDialog(&kNativeModule, 200, owner, 0) {}
  void OnControlChanged(int32_t id, bool byUser, void*) override { Say("changed %d %s\n", id, byUser ? "user" : "program"); }
  void OnPostedCommand(int32_t command, int32_t, int32_t, int32_t, uint64_t, uint64_t) override {
    Say("posted %d\n", command);
  }
  void DialogCompleted(QvDialog*, int32_t result, void*) override { Say("completed %d\n", result); }

 private:
  static void Say(const char* format, int32_t number, const char* word = "") {
    std::printf(format, number, word);
    std::fflush(stdout);
  }
};

int RunNative(int, char**) {
  auto owner = Owner();
  if (!owner) {
    std::fprintf(stderr, "no X11 port\n");
    return 1;
  }
  RwDialog::Startup(0, nullptr, nullptr);
  PrintedDialog dialog(owner->GetNativeWindow());
  if (dialog.BeginModal(true, &dialog, nullptr) != 0) {
    std::fprintf(stderr, "no dialog\n");
    return 1;
  }
  QvDlgWindow* window = QvDlgFromWindow(dialog.GetWindowHandle());
  dialog.GetControl(20)->Command(2, 0, 10, 0, nullptr, nullptr);
  dialog.GetControl(20)->SetValue(4);
  ShowPainted(owner.get(), window);
  const ZqRect check = window->GetControl(10)->rect;
  const ZqRect ok = window->GetControl(1)->rect;
  std::printf("ready %lu %d %d %d %d\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window->GetWindow())),
              check.left + 6, (check.top + check.bottom) / 2, (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
  std::fflush(stdout);
  Loop(owner.get(), [&](const std::string& command) {
    if (command == "post") {
      std::thread([&dialog] { dialog.PostCommand(3, 0, 0, 0, 0, 0); }).join();
    } else if (command == "owner") {
      std::printf("owner %s\n", owner->IsEnabled() ? "enabled" : "held");
      std::fflush(stdout);
    }
  });
  dialog.End(2);
  RwDialog::Shutdown();
  QvDlgDestroyAll();
  owner.reset();
  ZqToolkitShutdown();
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"dialog", "  (stdin: sync | quit) -> ready <owner> <dialog> <base x> <base y>, then the commands heard",
     RunDialog},
    {"box", "  (stdin: sync | quit) -> ready <box> <check x> <check y>, then box <id> <result> <checked|clear>",
     RunBox},
    {"list", " FOLDER PATTERNS [folders] -> the names a picker lists, one a line", RunList},
    {"native", "  (stdin: sync | post | owner | quit) -> ready <dialog> <check x y> <ok x y>, then its hooks",
     RunNative},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("qvdialogs_x11_probe", kCommands, argc, argv); }
