// The standalone's audio settings dialog on a real (virtual) X server: a
// windowless application object, the panel from the program's res/ folder
// through the standalone's widget factory, a JACK dummy server of its own
// and stand-in MIDI inputs.
//
// - settings RES_DIR: shows the dialog and prints "ready <dialog window>
//   <prefs path>"; stdin: "device" chooses the JACK device, "midi" the
//   first MIDI input, "sync" answers "synced" once the dialog is painted,
//   "quit" closes the dialog and shuts the app down, which writes the
//   preferences, then prints "done".
#include <poll.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "app/dialogs/dialog_window.h"
#include "app/framework/qv_app.h"
#include "app/framework/qv_dialog_frames.h"
#include "app/framework/qv_zq_dialog.h"
#include "foundation/qv_path.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_x11.h"
#include "gui/widgets/zq_text_menu_widget.h"
#include "standalone/dialogs/audio_settings_dialog_controller.h"
#include "standalone/dialogs/plugin_host_app_widget_factory.h"
#include "standalone/midi/tests/fake_midi_system.h"
#include "standalone/testing/jack_dummy_server.h"
#include "tools/probe/probe_main.h"

namespace {

const QvModuleRecord kModule{"Probe", {1, 0, 0, 0}, "Ironwake Probe", kQvDialogFrames, nullptr, nullptr};

// One object is both the application and the tempo host, which is why Settings hands &app to the
// controller twice. The tempo is plain state here and starts as a valid 120.
class HostApp : public QvApp, public IAudioSettingsHost {
 public:
  HostApp() : QvApp(true) {}
  using QvApp::SetWidgetFactory;
  bool PostEvent(const QvUIEvent& event, QvZqDialogController*) override {
    PostUIEvent(event);  // no port: it waits for the loop's drain
    return true;
  }
  void SetHostTempo(float bpm, bool valid) override {
    tempo = bpm;
    tempoValid = valid;
  }
  void SetHostTempoValid(bool valid) override { tempoValid = valid; }
  float GetHostTempo() const override { return tempo; }
  float tempo = 120.0f;
  bool tempoValid = true;
};

struct Said : QvZqDialogController::ICompletionDelegate {
  bool done = false;
  void DialogControllerCompleted(QvZqDialogController*, int32_t) override { done = true; }
};

// Flushed at once because stdout is fully buffered on a pipe, where a reader waiting for "ready"
// or "synced" would otherwise hang. A format with fewer than two %s works too, since printf
// ignores surplus arguments.
void Say(const char* format, const std::string& a = "", const std::string& b = "") {
  std::printf(format, a.c_str(), b.c_str());
  std::fflush(stdout);
}

// One turn of the probe's loop: window events first, then the dialogs, then the UI events either
// may have posted. XSync waits until the server has handled the requests sent, so another X client
// sees their effect once this returns.
void Step(HostApp& app, ZqWindowPortX11* owner) {
  owner->Dispatch();
  QvDlgStepAll();
  app.ProcessUIEvents();
  if (Display* dpy = owner->GetDisplay()) XSync(dpy, False);
}

// The array type admits only a four-character id with its terminator. Null when the dialog is
// gone, the id is not found or the widget is no text menu, so callers test the result before use.
ZqTextMenuWidget* Menu(AudioSettingsDialogController& c, const char (&id)[5]) {
  ZqRootWidget* root = c.GetDialog() ? c.GetDialog()->GetRootWidget() : nullptr;
  return root ? dynamic_cast<ZqTextMenuWidget*>(root->FindWidgetById(static_cast<int32_t>(ZqFourCC(id)))) : nullptr;
}

int Settings(int argc, char** argv) {
  if (argc < 2) return 2;
  std::setlocale(LC_ALL, "C.UTF-8");
  // Declared ahead of the app's block, so the server outlives the controller and its audio system.
  JackDummyServer server;
  std::string error;
  if (!server.Start({48000, 256, 2, 5}, error)) {
    std::fprintf(stderr, "no JACK server: %s\n", error.c_str());
    return 1;
  }
  ZqToolkitInit(0);
  // The host window the dialog is centred over.
  auto owner = ZqWindowPortX11::CreateTopLevel("standalone", 640, 400, 0);
  if (!owner) {
    std::fprintf(stderr, "no X11 port\n");
    return 1;
  }
  owner->GetRootWidget()->SetVisible(true, false);
  owner->RunUntil([&] { return owner->IsMapped(); }, 5000);
  const std::string res = argv[1];
  PluginHostAppWidgetFactory factory(QvPath::Combine(res.c_str(), "zqscripts"));
  FakeMidiSystem midi;
  midi.alsaNames = {"Probe Keys 20:0"};
  // Kept outside the block because the "done" line needs it after the app is destroyed.
  std::string prefsPath;
  {
    // The block's end destroys the controller and the app before the dialogs, the owner window and
    // the toolkit are torn down below.
    HostApp app;
    QvAppInitParams params;
    params.windowMode = QvApp::kWindowlessMode;
    params.moduleHandle = &kModule;
    params.dialogModule = &kModule;
    params.company = "IronwakeProbe";
    params.resourceFolder = res.c_str();
    params.window = owner->GetNativeWindow();
    if (!app.Init(params)) {
      std::fprintf(stderr, "Init failed\n");
      return 1;
    }
    prefsPath = app.GetPreferences()->GetPath().CStr();
    app.SetWidgetFactory(&factory);
    AudioSettingsDialogController controller(&app, &app, midi);
    controller.EnumerateMidiInputs(nullptr);
    if (controller.StartAudioSystem(nullptr) != 0) return 1;
    controller.WaitForAudioSystem();
    Said said;
    if (!controller.Show(&said)) {
      std::fprintf(stderr, "the dialog did not open\n");
      return 1;
    }
    for (int i = 0; i < 20; ++i) Step(app, owner.get());
    Say("ready %s %s\n", std::to_string(reinterpret_cast<uintptr_t>(controller.GetDialog()->GetWindowHandle())),
        prefsPath);
    std::string pending;
    for (bool running = true; running;) {
      // Rebuilt on each pass from the port's current descriptors. stdin stays first, so fds[0] is
      // the one tested below.
      std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
      for (int fd : owner->GetFds()) fds.push_back({fd, POLLIN, 0});
      // The 10 ms limit keeps Step running without input, so timers and posted events still
      // advance.
      poll(fds.data(), fds.size(), 10);
      Step(app, owner.get());
      // A closed pipe may report only POLLHUP. Letting it through makes read return 0, which ends
      // the loop.
      if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
      char buffer[256];
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      // End of input leaves the loop as "quit" does and goes through the same shutdown.
      if (n <= 0) break;
      pending.append(buffer, static_cast<size_t>(n));
      // A read may hold part of a line or several lines: "dev" and then "ice\nsync\n" give
      // "device" and "sync". Whatever follows "quit" is dropped.
      for (size_t eol; running && (eol = pending.find('\n')) != std::string::npos;) {
        const std::string command = pending.substr(0, eol);
        pending.erase(0, eol + 1);
        if (command == "device") {
          for (const AudioDeviceEntry& e : controller.GetDeviceEntries()) {
            // The menu's value is the entry's deviceIndex, not its position in the list.
            if (e.name == "system" && Menu(controller, "devs")) Menu(controller, "devs")->ChangeValue(e.deviceIndex, true, true);
          }
        } else if (command == "midi" && Menu(controller, "mdvs") && !controller.GetMidiInputs().Entries().empty()) {
          Menu(controller, "mdvs")->ChangeValue(controller.GetMidiInputs().Entries()[0].deviceIndex, true, true);
        } else if (command == "sync") {
          // Invalidating asks for a repaint even if nothing changed, and the steps after it let
          // that paint reach the server before the answer goes out.
          if (ZqRootWidget* root = controller.GetDialog()->GetRootWidget()) root->Invalidate();
          for (int i = 0; i < 10; ++i) Step(app, owner.get());
          Say("synced\n");
        } else if (command == "quit") {
          running = false;
        }
      }
    }
    controller.Close(1);
    // Bounded, so a dialog that never reports completion cannot hang the probe.
    for (int i = 0; i < 200 && !said.done; ++i) Step(app, owner.get());
    controller.TerminateAudioSystem();
    app.Shutdown();
  }
  QvDlgDestroyAll();
  owner.reset();
  ZqToolkitShutdown();
  Say("done %s\n", prefsPath);
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"settings", "RES_DIR: the audio settings dialog (stdin: device | midi | sync | quit)", Settings},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("iw_standalone_dialogs_probe", kCommands, argc, argv); }
