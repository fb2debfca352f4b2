// iw_aax_view: opens an AAX module's GUI in a top-level X11 window as the
// mock host's view, serves it on the GUI thread while a render thread
// renders silence, and answers the plug-in's parameter changes.
//
//   iw_aax_view BUNDLE
//
// Prints "open <result> <height>x<width> <window id>" once the view is
// made. On standard input "size" prints "size <height>x<width>
// <height>x<width> <calls>" (the GUI's view size now, and the size the
// GUI last asked the host's container for, with the number of asks);
// "quit" takes the view away and prints "closed <registrations left>".
// Exits 0 when the view opened and closed cleanly.
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/aax/aax_effect_gui.h"
#include "platform/aax/mock_host/gui_notices.h"
#include "platform/aax/mock_host/host_objects.h"
#include "platform/aax/mock_host/host_view_container.h"
#include "platform/aax/mock_host/loaded_effect_module.h"
#include "platform/aax/mock_host/recorded_description.h"

// Last: Xlib defines macros (Bool among them) that our declarations use as
// names.
#include <X11/Xlib.h>

namespace {

constexpr int32_t kFrames = 256;

// What standard input asks now: "" (nothing), "size" or "quit" (also at
// its end).
std::string Command() {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  if (poll(&in, 1, 0) <= 0) return "";
  char line[64] = {};
  const ssize_t n = read(STDIN_FILENO, line, sizeof line - 1);
  if (n <= 0 || std::string(line).find("quit") != std::string::npos) return "quit";
  return std::string(line).find("size") != std::string::npos ? "size" : "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: iw_aax_view BUNDLE\n");
    return 2;
  }
  aaxhost::LoadedEffectModule module(aaxhost::LoadedEffectModule::BinaryOf(argv[1]));
  aaxhost::RecordedCollection collection;
  aaxhost::RecordedDescriptor descriptor;
  if (!module.Loaded() || module.Describe(&collection, &descriptor) != AAX_SUCCESS) {
    std::fprintf(stderr, "iw_aax_view: the module did not describe itself: %s\n", module.Error().c_str());
    return 1;
  }
  const auto makeEffect = descriptor.procs.find(kAAX_ProcPtrID_Create_EffectParameters);
  const auto makeGui = descriptor.procs.find(kAAX_ProcPtrID_Create_EffectGUI);
  if (makeEffect == descriptor.procs.end() || makeGui == descriptor.procs.end()) {
    std::fprintf(stderr, "iw_aax_view: no create procedures\n");
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "iw_aax_view: no X display\n");
    return 1;
  }

  // The create procedures' ids say what they make.
  auto* effect = static_cast<AAX_CMonolithicParameters*>(makeEffect->second());
  auto* gui = static_cast<AAX_CEffectGUI*>(makeGui->second());
  aaxhost::HostController controller(48000.0f, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo);
  aaxhost::HostTransport transport;
  const AAX_Result init = effect->Initialize(&controller, &transport);
  gui->Initialize(effect, &controller);

  std::atomic<bool> stop{false};
  std::thread render([&] {
    std::vector<std::vector<float>> in(2, std::vector<float>(kFrames)), out(2, std::vector<float>(kFrames));
    float* ins[2] = {in[0].data(), in[1].data()};
    float* outs[2] = {out[0].data(), out[1].data()};
    aaxhost::HostMidiNode midi;
    while (!stop.load()) {
      int32_t frames = kFrames;
      AAX_SInstrumentRenderInfo info{ins, outs, &frames, &midi};
      effect->RenderEntry(&info);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });

  const Window host =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1100, 700, 0, 0, 0x404040);
  XStoreName(display, host, "aax host");
  XMapWindow(display, host);
  XSync(display, False);

  aaxhost::HostViewContainer container(AAX_eViewContainer_Type_X11Window,
                                       reinterpret_cast<void*>(static_cast<uintptr_t>(host)));
  const AAX_Result opened = gui->SetViewContainer(&container);
  AAX_Point size;
  gui->GetViewSize(&size);
  std::printf("open %d %dx%d %lu\n", static_cast<int>(opened), static_cast<int>(size.vert),
              static_cast<int>(size.horz), static_cast<unsigned long>(host));
  std::fflush(stdout);

  for (std::string command; (command = Command()) != "quit";) {
    if (command == "size") {
      AAX_Point now;
      gui->GetViewSize(&now);
      const AAX_Point asked = container.GetViewSize();
      std::printf("size %dx%d %dx%d %u\n", static_cast<int>(now.vert), static_cast<int>(now.horz),
                  static_cast<int>(asked.vert), static_cast<int>(asked.horz), container.GetSizeCalls());
      std::fflush(stdout);
    }
    container.RunOnce(10);
    aaxhost::ServeParameterNotices(*effect, gui);
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
    }
  }

  gui->SetViewContainer(nullptr);
  std::printf("closed %zu\n", container.Registrations());
  std::fflush(stdout);
  stop.store(true);
  render.join();
  gui->Uninitialize();
  delete gui;
  effect->Uninitialize();
  delete effect;
  XDestroyWindow(display, host);
  XCloseDisplay(display);
  return opened == AAX_SUCCESS && init == AAX_SUCCESS ? 0 : 1;
}
