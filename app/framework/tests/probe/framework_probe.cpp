// The framework's real checks.
// - embed: an X11 parent window made here and an application object in
//   mode 5 inside it. Prints "ready <parent id>", then takes from stdin
//   "resize W H" (the root resized: "resized"), "shutdown" ("down") and
//   "quit".
// - panel PATH: writes a small panel through the XML bridge's SaveFile.
// - calls PATH: loads the panel through the factory, printing each create
//   call as "<kind> <element id> <parent id>".
#include <poll.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/framework/qv_app.h"
#include "app/framework/testing/test_skin_loader.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/port/zq_window_port_x11.h"
#include "tools/probe/probe_main.h"

namespace {

const QvModuleRecord kProbeModule{"Probe", {1, 0, 0, 0}, "Ironwake Probe", nullptr, nullptr, nullptr};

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
  XSync(own, False);

  QvApp app;
  QvAppInitParams params;
  params.windowMode = 5;
  params.moduleHandle = &kProbeModule;
  params.company = "IronwakeProbe";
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
    if (std::sscanf(line, "resize %d %d", &w, &h) == 2) {
      if (ZqRootWidget* root = app.GetRootWidget()) root->SetBounds(ZqRect(0, 0, w, h), true);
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
  if (app.IsInitialised()) app.Shutdown();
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
  bridge.SetAttribute(main, "label", "Amp & Cab <1>");
  ZqS_XMLNode* knob = bridge.AddChild(main, "knob", nullptr);
  bridge.SetAttribute(knob, "id", "gain");
  ZqS_XMLNode* group = bridge.AddChild(main, "rdio", nullptr);
  bridge.SetAttribute(group, "id", "tabs");
  for (const char* id : {"tab1", "tab2"}) bridge.SetAttribute(bridge.AddChild(group, "rdbt", nullptr), "id", id);
  ZqS_XMLNode* text = bridge.AddChild(root, "text", "Grüße");
  bridge.SetAttribute(text, "id", "note");
  const int32_t result = bridge.SaveFile(argv[1], root);
  bridge.DeleteNode(root);
  std::printf("saved %d\n", result);
  return result == 0 ? 0 : 1;
}

int Calls(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string path = argv[1];
  const size_t slash = path.rfind('/');
  QvRecordingFactory factory(slash == std::string::npos ? "." : path.substr(0, slash).c_str());
  int32_t error = 0;
  ZqPanelWidget parent(1);
  factory.LoadPanel(path.substr(slash + 1).c_str(), &parent, &error);
  if (error != 0) {
    std::printf("error %d\n", error);
    return 1;
  }
  for (size_t i = 0; i < factory.calls.size(); ++i) {
    std::printf("%s %d %d\n", factory.kinds[i].c_str(), factory.calls[i].first, factory.calls[i].second);
  }
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"embed", "(stdin: resize W H | shutdown | quit)", Embed},
    {"panel", "PATH: writes a panel through the bridge", Panel},
    {"calls", "PATH: the factory's create calls loading PATH", Calls},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("qvframework_probe", kCommands, argc, argv); }
