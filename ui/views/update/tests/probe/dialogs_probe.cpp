// The real checks of the preferences dialog and the update notice.
// - prefs FOLDER: the preferences dialog on the view rig, case by case;
//   after each the preferences file is copied to FOLDER/<case>.prefs and
//   "case <name>" printed. Cases: "first" (opened on an empty file),
//   "reference" (442 set), "fallback" (-1 stored, reopened), "folder" (a
//   folder picked: "folder <path>" first), "closed" (the dialog closed).
// - open: the update notice on the rig, release 123, OK pressed; the
//   desktop's opener is whatever xdg-open is first on PATH. Prints
//   "reminder <value> <type>".
// - notice: the update notice over an X11 editor window of the product
//   app; "ready <dialog> <remind x> <remind y> <ok x> <ok y>" (client
//   coordinates); stdin "sync" ("synced"), "state" ("showing <0|1>
//   reminder <value> <type>"), "quit".
#include <poll.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/dialog_window.h"
#include "app/framework/qv_zq_dialog.h"
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/toolkit/port/zq_window_registry.h"
#include "tools/probe/probe_main.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/preferences/k47_pref_dialog_controller.h"
#include "ui/views/update/k47_update_available_dialog.h"
#include "ui/views/update/k47_update_template.h"

// Last: X11's macros (Status, None) would rename the rig's members.
#include "gui/toolkit/port/zq_window_port_x11.h"

namespace {

// Each round steps the dialog manager and then the rig; three rounds give work that one round
// leaves behind, such as a close after a click, time to finish.
void Settle(K47ViewRig& rig) {
  for (int step = 0; step < 3; ++step) {
    QvDlgStepAll();
    rig.Step();
  }
}

// Clicks the middle of r, so a rect from 10 to 30 is hit at 20. The clock moves on by 1000 first,
// so the presses of successive calls never share a time.
void ClickAt(ZqWindowPortHeadless* port, ZqRect r) {
  const ZqPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ZqHeadlessAdvanceClock(1000);
  port->InjectButton(true, 1, at);
  port->InjectButton(false, 1, at, 0x100);
}

// Knows the folder picker by template id 0 and returns the first such dialog that is still alive,
// or null when none is open. Registered windows that are not dialogs are passed over.
QvDlgWindow* Picker() {
  for (ZqNativeWindow window : ZqRegisteredWindows()) {
    QvDlgWindow* dialog = QvDlgFromWindow(window);
    if (dialog && !dialog->IsDestroyed() && dialog->GetTemplate().id == 0) return dialog;
  }
  return nullptr;
}

// The format must hold exactly one %s, as text is its only argument. The flush lets a driver on
// the other end of a pipe see the line at once.
void Said(const char* format, const std::string& text) {
  std::printf(format, text.c_str());
  std::fflush(stdout);
}

// The cases share one rig and one preferences file, so each copy also holds what the earlier cases
// stored, and their order matters. Returns 2 without a folder argument and 1 when a step cannot be
// set up.
int Prefs(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string out = argv[1];
  K47ViewRig rig;
  if (!rig.IsReady()) return 1;
  auto* prefs =
      dynamic_cast<K47PrefDialogController*>(rig.App().GetDialogController(K47ViewRig::kPreferencesDialogId));
  if (!prefs) return 1;
  // The case line is printed after the copy, so a driver that has read it can open the file.
  // Copies from an earlier run are replaced.
  auto copy = [&](const char* name) {
    std::filesystem::copy_file(rig.Folders().PreferencesFile(), out + "/" + name + ".prefs",
                               std::filesystem::copy_options::overwrite_existing);
    Said("case %s\n", name);
  };
  // The parameter type takes only four-letter ids, five chars with the closing zero. The lookup
  // starts from the current dialog at each call, because the dialog is closed and shown again
  // between cases.
  auto find = [&](const char(&id)[5]) {
    return prefs->GetDialog()->GetRootWidget()->FindWidgetById(static_cast<int32_t>(ZqFourCC(id)));
  };
  auto port = [&] {
    return dynamic_cast<ZqWindowPortHeadless*>(prefs->GetDialog()->GetRootWidget()->GetWindowPort());
  };
  if (!prefs->Show(prefs)) return 1;
  copy("first");
  find("freq")->SetValue(442, kZqNotifyUserValueChange, true);
  copy("reference");
  prefs->Close(2);
  Settle(rig);
  // Stored while the dialog is closed, so the next copy shows what opening it makes of -1.
  rig.App().SetPreference("TunerReferenceFreq", QvVariant(int32_t{-1}));
  if (!prefs->Show(prefs)) return 1;
  copy("fallback");
  const std::string chosen = rig.Folders().Documents() + "/Impulse Responses";
  std::filesystem::create_directories(chosen);
  // The parent of the new folder is stored before the picker is opened; the loop below then looks
  // for the folder among the picker's rows.
  rig.App().SetPreference("UserIRPath", QvVariant::FromCString(rig.Folders().Documents().c_str()));
  ClickAt(port(), find("irpb")->GetRectInRoot());
  QvDlgWindow* picker = Picker();
  if (!picker) return 1;
  QvDlgControl* list = picker->GetControl(1003);
  // The row is found by the text of its first cell, so the order of the list does not matter.
  for (size_t row = 0; row < list->rows.size(); ++row) {
    if (list->rows[row].cells[0] == "Impulse Responses")
      picker->SetRowSelected(list, static_cast<int32_t>(row), true);
  }
  ClickAt(static_cast<ZqWindowPortHeadless*>(picker->GetPort()), picker->GetControl(1)->rect);
  Settle(rig);
  Said("folder %s\n", chosen);
  copy("folder");
  prefs->Close(1);
  Settle(rig);
  copy("closed");
  return 0;
}

// The type is printed beside the value because it tells the two answers apart: OK leaves an int32
// 0, the later paths a uint32 time.
void SayReminder(QvVarnholtApp& app) {
  QvVariant value;
  app.GetPreference(value, "NextUpdateReminderTime", QvVariant());
  const char* type = value.GetType() == kQvVariantInt32    ? "int32"
                     : value.GetType() == kQvVariantUInt32 ? "uint32"
                                                           : "other";
  std::printf("reminder %s %s\n", value.ToString().CStr(), type);
  std::fflush(stdout);
}

int Open(int, char**) {
  K47ViewRig rig;
  if (!rig.IsReady()) return 1;
  // Declared after the rig, so it is destroyed first, while the application it points to still
  // exists.
  K47UpdateAvailableDialog notice(&rig.App());
  if (notice.Show(123, QvString::FromVersion(0x01020300)) != 0) return 1;
  QvDlgWindow* window = QvDlgFromWindow(notice.GetWindowHandle());
  ClickAt(static_cast<ZqWindowPortHeadless*>(window->GetPort()), window->GetControl(1)->rect);
  // The click's effects are given time to finish before the reminder is read.
  Settle(rig);
  SayReminder(rig.App());
  return 0;
}

// Works on a real X11 window, so no rig steps anything: the loop below has to dispatch the owner's
// events and step the dialogs itself.
int Notice(int, char**) {
  std::setlocale(LC_ALL, "C.UTF-8");
  K47RigFolders folders;
  if (!folders.IsReady()) return 1;
  ZqToolkitInit(0);
  auto owner = ZqWindowPortX11::CreateTopLevel("Ironwake: Vorn editor", 640, 400, 0);
  if (!owner) {
    std::fprintf(stderr, "no X11 port\n");
    return 1;
  }
  owner->GetRootWidget()->SetVisible(true, false);
  owner->RunUntil([&] { return owner->IsMapped(); }, 5000);
  static const QvModuleRecord module{"Vorn",  {1, 2, 3, 0}, "Ironwake: Vorn", kK47ProductDialogTemplates,
                                     nullptr, nullptr};
  const std::string resources = K47ViewRig::ResourceFolder();
  {
    // The enclosing block destroys the notice and then the application before the remaining
    // dialogs, the owner window and the toolkit go. The module record is static because the
    // parameters hold only its address.
    QvVarnholtApp app;
    QvAppInitParams params;
    params.windowMode = 5;
    params.moduleHandle = &module;
    params.dialogModule = &module;
    params.resourceFolder = resources.c_str();
    params.company = "Vantrel";
    params.parentWindow = owner->GetNativeWindow();
    params.window = owner->GetNativeWindow();
    if (!app.Init(params)) {
      std::fprintf(stderr, "Init failed\n");
      return 1;
    }
    K47UpdateAvailableDialog notice(&app);
    if (notice.Show(123, QvString::FromVersion(0x01020300)) != 0) {
      std::fprintf(stderr, "no notice\n");
      return 1;
    }
    QvDlgWindow* window = QvDlgFromWindow(notice.GetWindowHandle());
    ZqWindowPortBase* port = window->GetPort();
    owner->RunUntil([&] { return port->IsMapped(); }, 5000);
    // Draws the notice and waits until the X server has processed the requests, so that "ready" is
    // not printed ahead of them.
    port->InvalidateRect(nullptr);
    QvDlgStepAll();
    XSync(owner->GetDisplay(), False);
    const ZqRect later = window->GetControl(2)->rect;
    const ZqRect ok = window->GetControl(1)->rect;
    std::printf("ready %lu %d %d %d %d\n",
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window->GetWindow())),
                (later.left + later.right) / 2, (later.top + later.bottom) / 2, (ok.left + ok.right) / 2,
                (ok.top + ok.bottom) / 2);
    std::fflush(stdout);
    std::string pending;
    for (bool running = true; running && owner->IsAttached();) {
      // Rebuilt each round from the owner's current descriptors. Standard input must stay at index
      // 0, where the test of revents looks for it.
      std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
      for (int fd : owner->GetFds()) fds.push_back({fd, POLLIN, 0});
      // The 10 ms limit keeps the dialogs stepping when neither standard input nor the X
      // connection has anything to say.
      poll(fds.data(), fds.size(), 10);
      owner->Dispatch();
      QvDlgStepAll();
      // A hang-up counts as input too: read then returns 0 once the pipe is empty, which ends the
      // loop.
      if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
      char buffer[256];
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) break;
      pending.append(buffer, static_cast<size_t>(n));
      // One read may bring several commands or part of one: "sync", a line break and "sta" run
      // sync and leave "sta" pending until the rest arrives. After "quit" the lines left over are
      // not run.
      for (size_t eol; running && (eol = pending.find('\n')) != std::string::npos;) {
        const std::string command = pending.substr(0, eol);
        pending.erase(0, eol + 1);
        if (command == "sync") {
          // Handling one batch of events can send requests whose own events arrive only after the
          // next XSync, hence several rounds before the answer.
          for (int i = 0; i < 5; ++i) {
            XSync(owner->GetDisplay(), False);
            owner->Dispatch();
            QvDlgStepAll();
          }
          std::printf("synced\n");
          std::fflush(stdout);
        } else if (command == "state") {
          std::printf("showing %d ", notice.IsShowing() ? 1 : 0);
          SayReminder(app);
        } else if (command == "quit") {
          running = false;
        }
      }
    }
    // The loop can end with the notice still open, so it is closed and stepped once more while the
    // application is still up.
    if (notice.IsShowing()) notice.End(2);
    QvDlgStepAll();
    app.Shutdown();
  }
  QvDlgDestroyAll();
  owner.reset();
  ZqToolkitShutdown();
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"prefs", "FOLDER: the preferences cases, each file copied to FOLDER/<case>.prefs", Prefs},
    {"open", ": the notice's OK through the xdg-open first on PATH -> reminder <value> <type>", Open},
    {"notice", ": the notice over an X11 editor window (stdin: sync | state | quit)", Notice},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("iw_ui_views_dialogs_probe", kCommands, argc, argv);
}
