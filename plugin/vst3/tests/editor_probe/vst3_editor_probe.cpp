// Hosts one module's editor in an X window the caller names, as a Linux
// host does: loads the bundle, sets the plug-in up, creates the "editor"
// view, gives it a frame whose run loop this program polls, and attaches
// it under the window. Prints "attached <result> <width>x<height>" once
// attached; a line "quit" on standard input removes the view and prints
// "removed <handlers> <timers>" (what the run loop still holds).
//
//   vst3_editor_probe <bundle> <parent window id>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/vst3/hosting/factory_classes.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/loaded_module.h"
#include "platform/vst3/hosting/plugin_provider.h"
#include "platform/vst3/testing/plug_frame.h"
#include "platform/vst3/testing/run_loop.h"

using namespace Steinberg;

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "vst3_editor_probe: %s\n", why.c_str());
  return 1;
}

uint64 NowMs() {
  using namespace std::chrono;
  return static_cast<uint64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: vst3_editor_probe <bundle> <parent window id>");
  Hosting::LoadedModule module(Hosting::LoadedModule::binaryOf(argv[1]));
  if (!module.loaded()) return Fail("cannot load the module: " + module.error());
  auto host = InterfacePtr<Hosting::HostApplication>::adopt(new Hosting::HostApplication);
  TUID cid{};
  if (!Hosting::findClassOfCategory(module.factory().get(), "Audio Module Class", cid)) return Fail("no processor class");
  Hosting::PluginProvider plugin(module.factory(), cid, host.get());
  if (!plugin.setupPlugin() || plugin.controller() == nullptr) return Fail("set-up failed: " + plugin.error());

  IPlugView* view = plugin.controller()->createView("editor");
  if (view == nullptr) return Fail("no editor view");
  auto loop = InterfacePtr<HostKit::RunLoop>::adopt(new HostKit::RunLoop);
  auto frame = InterfacePtr<HostKit::PlugFrame>::adopt(new HostKit::PlugFrame(loop.get()));
  view->setFrame(frame.get());
  const uintptr_t xid = std::strtoull(argv[2], nullptr, 0);
  const tresult attached = view->attached(reinterpret_cast<void*>(xid), kPlatformTypeX11EmbedWindowID);
  ViewRect size{};
  view->getSize(&size);
  std::printf("attached %d %dx%d\n", static_cast<int>(attached), size.getWidth(), size.getHeight());
  std::fflush(stdout);

  std::string input;
  uint64 last = NowMs();
  for (bool quit = false; !quit;) {
    std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
    for (int fd : loop->descriptors()) fds.push_back({fd, POLLIN, 0});
    const uint64 next = loop->nextTimerIn();
    poll(fds.data(), fds.size(), next == 0 ? 100 : static_cast<int>(next));
    for (size_t i = 1; i < fds.size(); ++i) {
      if (fds[i].revents & POLLIN) loop->signalDescriptor(fds[i].fd);
    }
    const uint64 now = NowMs();
    loop->advance(now - last);
    last = now;
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char buffer[64];
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) break;
      input.append(buffer, static_cast<size_t>(n));
      quit = input.find("quit") != std::string::npos;
    }
  }
  view->removed();
  std::printf("removed %d %d\n", loop->eventHandlerCount(), loop->timerCount());
  std::fflush(stdout);
  view->setFrame(nullptr);
  view->release();
  plugin.releasePlugin();
  return 0;
}
