// An X11 owner window and over it a dialog with the five control kinds of
// the update reminder (default push button, push button, icon, text,
// etched line). It prints "ready <owner> <dialog> <base x> <base y>" once
// both are mapped, then every command the dialog procedure hears as
// "command <id> <code>"; from stdin it takes "sync" (answered "synced")
// and "quit". The template's numbers are in check_dialog_x11.py too.
#include <poll.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "app/dialogs/dialog_messages.h"
#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/dialog_window.h"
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

intptr_t Proc(QvDlgWindow*, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == kQvWmCommand) {
    std::printf("command %d %u\n", QvDlgCommandId(wparam), QvDlgCommandCode(wparam));
    std::fflush(stdout);
  }
  return message == kQvWmInitDialog;
}

int RunDialog(int, char**) {
  std::setlocale(LC_ALL, "C.UTF-8");
  ZqToolkitInit(0);
  auto owner = ZqWindowPortX11::CreateTopLevel("dialog owner", 500, 300, 0);
  if (!owner) {
    std::fprintf(stderr, "no X11 port\n");
    return 1;
  }
  owner->GetRootWidget()->SetVisible(true, false);
  QvDlgWindow* dialog = QvDlgCreateIndirect(nullptr, kTemplate, owner->GetNativeWindow(), Proc, nullptr, 0);
  if (!dialog) {
    std::fprintf(stderr, "no dialog\n");
    return 1;
  }
  ZqWindowPortBase* port = dialog->GetPort();
  owner->RunUntil([&] { return owner->IsMapped() && port->IsMapped(); }, 5000);
  // A paint has reached the server before anyone looks.
  port->InvalidateRect(nullptr);
  QvDlgStepAll();
  XSync(owner->GetDisplay(), False);
  std::printf("ready %lu %lu %d %d\n", static_cast<unsigned long>(owner->GetXWindow()),
              static_cast<unsigned long>(reinterpret_cast<uintptr_t>(dialog->GetWindow())), dialog->GetBaseUnits().x,
              dialog->GetBaseUnits().y);
  std::fflush(stdout);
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
      }
    }
  }
  QvDlgDestroyAll();
  owner.reset();
  ZqToolkitShutdown();
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"dialog", "  (stdin: sync | quit) -> ready <owner> <dialog> <base x> <base y>, then the commands heard",
     RunDialog},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("qvdialogs_x11_probe", kCommands, argc, argv); }
