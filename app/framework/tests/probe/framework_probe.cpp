// The framework's real checks.
// - embed: an X11 parent window made here and an application object in
//   mode 5 inside it. Prints "ready <parent id>", then takes from stdin
//   "resize W H" (the root resized: "resized"), "shutdown" ("down") and
//   "quit".
// - panel PATH: writes a small panel through the XML bridge's SaveFile.
// - calls PATH: loads the panel through the factory, printing each create
//   call as "<kind> <element id> <parent id>".
// - skinned FOLDER: an app window on X11 and a skinned dialog over it
//   showing FOLDER/dialog.xml (written here: OK and Cancel on a 240 x 120
//   panel). Prints "ready <dialog> <skin> <ok x y> <cancel x y> <owner>"
//   (client coordinates) and "completed <result> owner <enabled|held>" when it
//   ends; takes "sync" ("synced"), "show" (again: "ready ...", or "refused")
//   and "quit" from stdin.
#include <poll.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/dialog_window.h"
#include "app/framework/qv_app.h"
#include "app/framework/qv_dialog_frames.h"
#include "app/framework/qv_zq_dialog.h"
#include "app/framework/qv_zq_dialog_controller.h"
#include "app/framework/testing/test_skin_loader.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_x11.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "tools/probe/probe_main.h"

namespace {

// Leads from main through the table kCommands to one of four functions, which return 0 on success.
// Embed and Skinned keep an X11 window and an application alive and pump them around commands from
// stdin; Panel and Calls work on one file and end. Answers go to stdout, and the two interactive
// commands flush them at once so that a reader on a pipe is not kept waiting.
const QvModuleRecord kProbeModule{"Probe", {1, 0, 0, 0}, "Ironwake Probe", nullptr, nullptr, nullptr};

// Runs one turn of the app's window port and does nothing when there is no root widget or its port
// is not an X11 one. XSync then waits until the server has worked through the requests, so a reply
// printed afterwards is not ahead of the window.
void Step(QvApp& app) {
  ZqRootWidget* root = app.GetRootWidget();
  auto* port = root ? dynamic_cast<ZqWindowPortX11*>(root->GetWindowPort()) : nullptr;
  if (!port) return;
  port->Dispatch();
  if (Display* dpy = port->GetDisplay()) XSync(dpy, False);
}

int Embed(int, char**) {
  Display* own = XOpenDisplay(nullptr);
  if (!own) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  const Window parent = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 640, 480, 0, 0, 0);
  XMapWindow(own, parent);
  // Xlib buffers requests. Without this the server might not know the parent yet when another
  // connection names it by its id.
  XSync(own, False);

  QvApp app;
  QvAppInitParams params;
  params.windowMode = 5;
  params.moduleHandle = &kProbeModule;
  params.company = "IronwakeProbe";
  // The handle carries the X window's number itself, not the address of anything.
  params.parentWindow = reinterpret_cast<ZqNativeWindow>(static_cast<uintptr_t>(parent));
  if (!app.Init(params)) {
    std::fprintf(stderr, "Init failed\n");
    return 1;
  }
  Step(app);
  std::printf("ready 0x%lx\n", static_cast<unsigned long>(parent));
  std::fflush(stdout);
  char line[256];
  while (std::fgets(line, sizeof line, stdin)) {
    int w = 0, h = 0;
    // Both numbers are needed: "resize 640" alone gives 1, matches no branch and gets no answer.
    if (std::sscanf(line, "resize %d %d", &w, &h) == 2) {
      if (ZqRootWidget* root = app.GetRootWidget()) root->SetBounds(ZqRect(0, 0, w, h), true);
      // A resize can come back as further X events, so several turns run before the answer.
      for (int i = 0; i < 3; ++i) Step(app);
      std::printf("resized\n");
    } else if (std::strncmp(line, "shutdown", 8) == 0) {
      app.Shutdown();
      XSync(own, False);
      std::printf("down\n");
    } else if (std::strncmp(line, "quit", 4) == 0) {
      break;
    }
    std::fflush(stdout);
  }
  // After "shutdown" the loop goes on with the app already down, so this covers only an end by
  // "quit" or by the end of stdin.
  if (app.IsInitialised()) app.Shutdown();
  // The parent goes after the app, because destroying an X window destroys its child windows too.
  XDestroyWindow(own, parent);
  XCloseDisplay(own);
  return 0;
}

int Panel(int argc, char** argv) {
  if (argc < 2) return 2;
  QvXmlBridge bridge;
  ZqS_XMLNode* root = bridge.CreateNode("skin");
  ZqS_XMLNode* main = bridge.AddChild(root, "panl", nullptr);
  bridge.SetAttribute(main, "id", "main");
  // The label holds &, < and >, which the bridge has to escape for the saved file to stay readable
  // as XML.
  bridge.SetAttribute(main, "label", "Amp & Cab <1>");
  ZqS_XMLNode* knob = bridge.AddChild(main, "knob", nullptr);
  bridge.SetAttribute(knob, "id", "gain");
  ZqS_XMLNode* group = bridge.AddChild(main, "rdio", nullptr);
  bridge.SetAttribute(group, "id", "tabs");
  for (const char* id : {"tab1", "tab2"})
    bridge.SetAttribute(bridge.AddChild(group, "rdbt", nullptr), "id", id);
  // This node hangs beside the panel under the root, not inside it, and brings in non-ASCII text.
  ZqS_XMLNode* text = bridge.AddChild(root, "text", "Grüße");
  bridge.SetAttribute(text, "id", "note");
  const int32_t result = bridge.SaveFile(argv[1], root);
  // Deleting the root frees the whole tree, so it has to wait until SaveFile is done with it.
  bridge.DeleteNode(root);
  std::printf("saved %d\n", result);
  return result == 0 ? 0 : 1;
}

int Calls(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string path = argv[1];
  const size_t slash = path.rfind('/');
  // "skins/a.xml" is split into the folder "skins" and the name "a.xml"; a bare "a.xml" is looked
  // for in ".".
  QvRecordingFactory factory(slash == std::string::npos ? "." : path.substr(0, slash).c_str());
  int32_t error = 0;
  ZqPanelWidget parent(1);
  // Without a slash the position is npos, and npos + 1 wraps to 0, so the whole path is the name.
  factory.LoadPanel(path.substr(slash + 1).c_str(), &parent, &error);
  if (error != 0) {
    std::printf("error %d\n", error);
    return 1;
  }
  for (size_t i = 0; i < factory.calls.size(); ++i) {
    // The lists kinds and calls run in parallel: entry i of both belongs to the same create call.
    std::printf("%s %d %d\n", factory.kinds[i].c_str(), factory.calls[i].first, factory.calls[i].second);
  }
  return 0;
}

// Differs from kProbeModule in carrying kQvDialogFrames. Skinned passes this one as the dialog
// module and the other as the app's own.
const QvModuleRecord kFramesModule{"Probe",         {1, 0, 0, 0}, "Ironwake Probe",
                                   kQvDialogFrames, nullptr,      nullptr};

// The ids "okay" and "canc" are looked up again by ProbeFactory and ShowSkinned, so they must be
// changed in all three places.
const char kDialogPanel[] = R"(<zq>
  <panel_widget id="dlgp" left="0" top="0" width="240" height="120">
    <pushbutton_widget id="okay" left="60" top="80" width="75" height="25"/>
    <pushbutton_widget id="canc" left="150" top="80" width="75" height="25"/>
  </panel_widget>
</zq>
)";

// Labelled push buttons on a grey panel.
class ProbeFactory : public QvRecordingFactory {
 public:
  using QvRecordingFactory::QvRecordingFactory;
  ZqWidget* CreatePanel(int32_t id, int32_t) override {
    return new ZqPanelWidget(id, ZqRect(0, 0, 1, 1), ZqColor(200, 200, 200));
  }
  ZqWidget* CreatePushButton(int32_t id, int32_t) override {
    // Any id other than "okay" is labelled Cancel, which is enough for a panel with two buttons; a
    // third would need a case of its own.
    const char* label = id == QvTestFourCC("okay") ? "OK" : "Cancel";
    return new ZqPushButtonWidget(id, ZqRect(0, 0, 1, 1), ZqColor(240, 240, 240), label, ZqFont("Sans"), 12,
                                  ZqColor(0, 0, 0));
  }
};

// The using declaration makes the inherited setter public, so that Skinned can call it.
class ProbeApp : public QvApp {
 public:
  using QvApp::SetWidgetFactory;
};

// Reports the dialog's result together with whether the owner window takes input at that moment.
// The owner pointer is used without a test, so it must be set before Show is given this delegate.
struct Said : QvZqDialogController::ICompletionDelegate {
  ZqWindowPortX11* owner = nullptr;
  void DialogControllerCompleted(QvZqDialogController*, int32_t result) override {
    std::printf("completed %d owner %s\n", result, owner->IsEnabled() ? "enabled" : "held");
    std::fflush(stdout);
  }
};

void StepAll(ZqWindowPortX11* owner) {
  owner->Dispatch();
  QvDlgStepAll();
  if (Display* dpy = owner->GetDisplay()) XSync(dpy, False);
}

// Shows the dialog and prints "ready" only after waiting for it to be mapped and painting it, so
// that a reader can click at the printed places. A refusal on the first call ends Skinned; on a
// later "show" it is only printed and the loop goes on.
bool ShowSkinned(ZqWindowPortX11* owner, QvZqDialogController& controller, Said& said) {
  if (!controller.Show(&said)) {
    std::printf("refused\n");
    std::fflush(stdout);
    return false;
  }
  QvDlgWindow* frame = QvDlgFromWindow(controller.GetDialog()->GetWindowHandle());
  ZqWindowPortBase* port = frame->GetPort();
  ZqRootWidget* root = controller.GetDialog()->GetRootWidget();
  auto* skin = dynamic_cast<ZqWindowPortBase*>(root->GetWindowPort());
  // The frame steps the skin on its timer; here both go until the skin is
  // on the screen at its place, painted.
  owner->RunUntil(
      [&] {
        QvDlgStepAll();
        skin->Dispatch();
        // Being mapped is not enough: the port's client size must also agree with the frame's
        // before the button positions are worth printing.
        return port->IsMapped() && skin->IsMapped() && port->GetClientSize() == frame->GetClientSize();
      },
      5000);
  skin->InvalidateRect(nullptr);
  for (int i = 0; i < 3; ++i) {
    StepAll(owner);
    skin->Dispatch();
  }
  if (Display* dpy = owner->GetDisplay()) XSync(dpy, False);
  const ZqRect ok = root->FindWidgetById(QvTestFourCC("okay"))->GetRectInRoot();
  const ZqRect cancel = root->FindWidgetById(QvTestFourCC("canc"))->GetRectInRoot();
  // The printed places are the buttons' centres, in integer division. With the panel at the root's
  // origin OK spans 60 to 135 by 80 to 105, which gives 97 and 92.
  std::printf(
      "ready %lu %lu %d %d %d %d %lu\n",
      static_cast<unsigned long>(reinterpret_cast<uintptr_t>(controller.GetDialog()->GetWindowHandle())),
      static_cast<unsigned long>(reinterpret_cast<uintptr_t>(controller.GetDialog()->GetSkinWindow())),
      (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2, (cancel.left + cancel.right) / 2,
      (cancel.top + cancel.bottom) / 2, static_cast<unsigned long>(owner->GetXWindow()));
  std::fflush(stdout);
  return true;
}

int Skinned(int argc, char** argv) {
  if (argc < 2) return 2;
  std::setlocale(LC_ALL, "C.UTF-8");
  const std::string folder = argv[1];
  // The temporary stream is closed at the end of this statement, so the file is complete before a
  // panel is loaded from it.
  std::ofstream(folder + "/dialog.xml") << kDialogPanel;
  ZqToolkitInit(0);
  auto owner = ZqWindowPortX11::CreateTopLevel("app window", 640, 400, 0);
  if (!owner) {
    std::fprintf(stderr, "no X11 port\n");
    return 1;
  }
  owner->GetRootWidget()->SetVisible(true, false);
  owner->RunUntil([&] { return owner->IsMapped(); }, 5000);
  // Declared outside the block below so that it outlives the app, which is given its address.
  ProbeFactory factory(folder.c_str());
  {
    ProbeApp app;
    QvAppInitParams params;
    params.windowMode = 5;
    params.moduleHandle = &kProbeModule;
    params.dialogModule = &kFramesModule;
    params.company = "IronwakeProbe";
    params.parentWindow = owner->GetNativeWindow();
    params.window = owner->GetNativeWindow();
    if (!app.Init(params)) {
      std::fprintf(stderr, "Init failed\n");
      return 1;
    }
    app.SetWidgetFactory(&factory);
    QvZqDialogController controller(&app, "Skinned dialog", "dialog.xml");
    Said said;
    said.owner = owner.get();
    if (!ShowSkinned(owner.get(), controller, said)) return 1;
    // Keeps the bytes of an unfinished line between reads. If "sy" comes first and "nc\nquit\n"
    // after it, the loop below still sees "sync" and then "quit".
    std::string pending;
    for (bool running = true; running && owner->IsAttached();) {
      std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
      for (int fd : owner->GetFds()) fds.push_back({fd, POLLIN, 0});
      // The timeout of 10 ms keeps the turns going when neither stdin nor X has anything, because
      // the dialog frames work on timers.
      poll(fds.data(), fds.size(), 10);
      StepAll(owner.get());
      // POLLHUP counts as well: a closed pipe is then read, gives 0 bytes and ends the loop.
      if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
      char buffer[256];
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) break;
      pending.append(buffer, static_cast<size_t>(n));
      // Testing running here leaves commands that came in the same read after "quit" undone.
      for (size_t eol; running && (eol = pending.find('\n')) != std::string::npos;) {
        const std::string command = pending.substr(0, eol);
        pending.erase(0, eol + 1);
        if (command == "sync") {
          for (int i = 0; i < 5; ++i) StepAll(owner.get());
          std::printf("synced\n");
          std::fflush(stdout);
        } else if (command == "show") {
          ShowSkinned(owner.get(), controller, said);
        } else if (command == "quit") {
          running = false;
        }
      }
    }
    // The dialog is ended while the app, the controller and the delegate are all still alive. At
    // the end of the block said is destroyed before the controller, so a report made then would
    // reach a dead object.
    controller.Abort();
    app.Shutdown();
  }
  // Taken down from the inside out: the dialog frames, then the owner's window, then the toolkit
  // they both stand on.
  QvDlgDestroyAll();
  owner.reset();
  ZqToolkitShutdown();
  return 0;
}

// The stdin words in the usage texts are the ones the loops above compare with, so a new word goes
// in both places.
const IwProbeCommand kCommands[] = {
    {"embed", "(stdin: resize W H | shutdown | quit)", Embed},
    {"panel", "PATH: writes a panel through the bridge", Panel},
    {"calls", "PATH: the factory's create calls loading PATH", Calls},
    {"skinned", "FOLDER: a skinned dialog over an app window (stdin: sync | show | quit)", Skinned},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("qvframework_probe", kCommands, argc, argv);
}
