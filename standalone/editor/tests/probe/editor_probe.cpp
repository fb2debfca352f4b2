// Opens a module's editor the way the standalone does: the module hosted
// by KtrVSTHost, the view in a window of its own or in a parent window
// this program makes (with a strip above the view), all on the UI run
// loop. Prints "open <result> <top-level xid> <width>x<height> first
// <width>x<height>" (the view's size once attached and its first events
// ran, and the size a new view gives before it is attached, which the
// window opens with); on standard input, "cycle N" opens it N times more
// ("cycled <result> <xid> <w>x<h> errors <X errors>") and "quit" closes
// it ("closed <handlers> <timers> errors <X errors>") and ends.
//
//   editor_probe <bundle> own|parent [strip]
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "platform/vst3/hosting/kit_object.h"
#include "standalone/editor/host_open_editor.h"
#include "standalone/editor/platform_window.h"
#include "standalone/editor/platform_window_factory.h"
#include "standalone/hosting/ktr_vst_host.h"

using namespace Steinberg;

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "editor_probe: %s\n", why.c_str());
  return 1;
}

struct Probe {
  KtrVSTHost host;
  std::shared_ptr<WindowController> holder;
  PlatformWindowDescriptor parent{};
  bool withParent = false;
  Window parentWindow = 0;

  int32_t Open(std::string* line) {
    const int32_t result = HostOpenEditor(holder, host.Controller(), withParent ? &parent : nullptr);
    // A few turns: the editor's first events run (a drawer that opens
    // grows the view) and its window maps.
    for (int k = 0; k < 5; ++k) PlatformWindowFactory::Get().RunLoop().RunOnce(5);
    ViewRect size{};
    if (holder && holder->View() != nullptr) holder->View()->getSize(&size);
    unsigned long top = parentWindow;
    if (holder && holder->Window() != nullptr)
      top = static_cast<PlatformWindow*>(holder->Window())->TopLevel();
    std::ostringstream out;
    out << result << " " << top << " " << size.getWidth() << "x" << size.getHeight();
    *line = out.str();
    return result;
  }
};

uint64_t Errors() {
  EditorDisplay* display = PlatformWindowFactory::Get().Display();
  return display != nullptr ? display->ErrorCount() : 0;
}

class Commands : public Hosting::KitObject<Linux::IEventHandler> {
 public:
  explicit Commands(Probe* probe) : probe_(probe) {}
  void onFDIsSet(Linux::FileDescriptor fd) override {
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
      Quit();
      return;
    }
    input_.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = input_.find('\n')) != std::string::npos;) {
      const std::string command = input_.substr(0, end);
      input_.erase(0, end + 1);
      if (command.rfind("cycle ", 0) == 0) {
        const int times = std::atoi(command.c_str() + 6);
        std::string line;
        int32_t result = 0;
        for (int i = 0; i < times && result == 0; ++i) {
          result = probe_->Open(&line);
          // A few turns between: the view's window maps and paints.
          for (int k = 0; k < 3; ++k) PlatformWindowFactory::Get().RunLoop().RunOnce(5);
        }
        std::printf("cycled %s errors %llu\n", line.c_str(), static_cast<unsigned long long>(Errors()));
        std::fflush(stdout);
      } else if (command == "quit") {
        Quit();
        return;
      }
    }
  }

 private:
  void Quit() {
    UIRunLoop& loop = PlatformWindowFactory::Get().RunLoop();
    loop.UnregisterEventHandler(this);
    probe_->holder.reset();
    for (int k = 0; k < 3; ++k) loop.RunOnce(5);
    std::printf("closed %d %d errors %llu\n", loop.EventHandlerCount(), loop.TimerCount(),
                static_cast<unsigned long long>(Errors()));
    std::fflush(stdout);
    loop.Quit();
  }

  Probe* probe_;
  std::string input_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: editor_probe <bundle> own|parent [strip]");
  Probe probe;
  HostPluginDescriptor plugin{48000.0, "Ironwake: Vorn/1.00", argv[1], "Vorn", "Vantrel"};
  const int32_t loaded = probe.host.LoadPlugin(plugin);
  if (loaded != 0)
    return Fail("the plug-in does not load (" + std::to_string(loaded) + "): " + probe.host.LoadError());

  Display* own = nullptr;
  if (std::strcmp(argv[2], "parent") == 0) {
    // The main window stands in: another connection's window, as the
    // program's own menu strip window will be.
    own = XOpenDisplay(nullptr);
    if (own == nullptr) return Fail("no X display");
    probe.parentWindow = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 200, 100, 0, 0,
                                             0x808080);  // the strip shows grey
    XStoreName(own, probe.parentWindow, "probe main window");
    XSync(own, False);
    probe.withParent = true;
    probe.parent = {kPlatformTypeX11EmbedWindowID,
                    reinterpret_cast<void*>(static_cast<uintptr_t>(probe.parentWindow)),
                    argc > 3 ? std::atoi(argv[3]) : 0};
  }

  ViewRect first{};
  if (IPlugView* view = probe.host.Controller()->createView("editor")) {
    view->getSize(&first);
    view->release();
  }
  std::string line;
  probe.Open(&line);
  std::printf("open %s first %dx%d\n", line.c_str(), first.getWidth(), first.getHeight());
  std::fflush(stdout);

  auto* commands = new Commands(&probe);
  UIRunLoop& loop = PlatformWindowFactory::Get().RunLoop();
  loop.RegisterEventHandler(commands, STDIN_FILENO, nullptr);
  commands->release();
  loop.Run();

  probe.host.UnloadPlugin();
  if (own != nullptr) {
    XDestroyWindow(own, probe.parentWindow);
    XCloseDisplay(own);
  }
  return 0;
}
