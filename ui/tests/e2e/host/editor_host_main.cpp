// iw_editor_host: one module in a small host of our own, as a guitarist's
// host holds it: loaded with dlopen, component and controller joined, the
// processor rendering a WAV in real time on an audio thread while the
// editor sits in a top-level X window whose run loop this program serves.
//
//   iw_editor_host BUNDLE HOST_NAME INPUT.wav OUTPUT.wav
//
// Standard output is a JSON-lines log: {"event": "ready", ...} (with the
// controller's parameter count) once the
// editor is attached, then every edit the editor reports and the reply to
// each command read from standard input, one a line:
//   input PATH   play PATH (a stereo 48 kHz WAV) from the next block on
//   mark NAME    the number of output frames written so far
//   state        the component's getState bytes, in hex
//   quit         close the editor, stop the audio and exit
// Every reply carries "frame": the output frames written when it was made,
// so a check can cut the output file at the moments it acted.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/vst3/hosting/factory_classes.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/loaded_module.h"
#include "platform/vst3/hosting/memory_stream.h"
#include "platform/vst3/hosting/plugin_provider.h"
#include "platform/vst3/testing/run_loop.h"
#include "ui/tests/e2e/host/edit_recorder.h"
#include "ui/tests/e2e/host/host_window.h"
#include "ui/tests/e2e/host/json_log.h"
#include "ui/tests/e2e/host/render_thread.h"
#include "ui/tests/e2e/host/wav_file.h"

using namespace Steinberg;
using iw_e2e::JsonString;

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "iw_editor_host: %s\n", why.c_str());
  return 1;
}

uint64 NowMs() {
  using namespace std::chrono;
  return static_cast<uint64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Host names are plain ASCII in every check; wider text is not needed.
std::u16string Utf16(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

std::unique_ptr<iw_e2e::StereoClip> LoadClip(const std::string& path, std::string* error) {
  auto clip = std::make_unique<iw_e2e::StereoClip>();
  if (!iw_e2e::ReadStereoWav(path, clip.get(), error)) return nullptr;
  if (clip->rate != 48000) {
    *error = path + " is not at 48 kHz";
    return nullptr;
  }
  return clip;
}

class Session {
 public:
  Session(Vst::IComponent* component, iw_e2e::RenderThread* render, iw_e2e::FloatWavWriter* output,
          iw_e2e::JsonLog* log)
      : component_(component), render_(render), output_(output), log_(log) {}

  // False on "quit".
  bool Command(const std::string& line) {
    const size_t space = line.find(' ');
    const std::string verb = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    Drain();
    if (verb == "quit") return false;
    if (verb == "input") {
      std::string error;
      auto clip = LoadClip(rest, &error);
      const bool ok = clip != nullptr;
      if (ok) render_->SwitchInput(std::move(clip));
      Reply("input", std::string("\"ok\": ") + (ok ? "true" : "false") + ", \"error\": " + JsonString(error));
    } else if (verb == "mark") {
      Reply("mark", "\"name\": " + JsonString(rest));
    } else if (verb == "state") {
      auto stream = InterfacePtr<Hosting::MemoryStream>::adopt(new Hosting::MemoryStream);
      const tresult got = component_->getState(stream.get());
      const auto& bytes = stream->bytes();
      Reply("state", "\"result\": " + std::to_string(got) + ", \"hex\": \"" +
                         iw_e2e::Hex(bytes.data(), bytes.size()) + "\"");
    } else {
      Reply("error", "\"unknown\": " + JsonString(line));
    }
    return true;
  }

  void Drain() {
    if (!render_->Drain(*output_) && !reportedWriteFailure_) {
      reportedWriteFailure_ = true;
      log_->Line("{\"event\": \"output-failed\"}");
    }
  }

 private:
  void Reply(const char* what, const std::string& fields) {
    log_->Line(std::string("{\"reply\": \"") + what + "\", \"frame\": " + std::to_string(output_->frames()) +
               ", \"lost\": " + std::to_string(render_->lostFrames()) + ", " + fields + "}");
  }

  Vst::IComponent* component_;
  iw_e2e::RenderThread* render_;
  iw_e2e::FloatWavWriter* output_;
  iw_e2e::JsonLog* log_;
  bool reportedWriteFailure_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  // --no-host-tempo: the blocks carry no tempo, as our own program's when
  // its user sets none.
  const bool hostTempo = !(argc > 1 && std::string(argv[1]) == "--no-host-tempo");
  if (!hostTempo) {
    --argc;
    ++argv;
  }
  if (argc != 5) return Fail("usage: iw_editor_host [--no-host-tempo] BUNDLE HOST_NAME INPUT.wav OUTPUT.wav");
  std::string error;
  auto input = LoadClip(argv[3], &error);
  if (input == nullptr) return Fail(error);
  iw_e2e::FloatWavWriter output;
  if (!output.Open(argv[4], 48000)) return Fail(std::string("cannot write ") + argv[4]);

  Hosting::LoadedModule module(Hosting::LoadedModule::binaryOf(argv[1]));
  if (!module.loaded()) return Fail("cannot load the module: " + module.error());
  auto host = InterfacePtr<Hosting::HostApplication>::adopt(new Hosting::HostApplication(Utf16(argv[2])));
  TUID cid{};
  if (!Hosting::findClassOfCategory(module.factory().get(), "Audio Module Class", cid))
    return Fail("no processor class");
  Hosting::PluginProvider plugin(module.factory(), cid, host.get());
  if (!plugin.setupPlugin() || plugin.controller() == nullptr)
    return Fail("set-up failed: " + plugin.error());

  iw_e2e::JsonLog log;
  auto edits = InterfacePtr<iw_e2e::EditRecorder>::adopt(new iw_e2e::EditRecorder(&log));
  plugin.controller()->setComponentHandler(edits.get());
  iw_e2e::RenderThread render(plugin.component(), edits.get());
  render.SetHostTempo(hostTempo);
  if (!render.Start(std::move(input), &error)) return Fail(error);

  IPlugView* view = plugin.controller()->createView("editor");
  if (view == nullptr) return Fail("no editor view");
  ViewRect size{};
  view->getSize(&size);
  iw_e2e::HostWindow window;
  if (!window.Open(size.getWidth(), size.getHeight(), "Ironwake end-to-end host"))
    return Fail("no X display");
  auto loop = InterfacePtr<HostKit::RunLoop>::adopt(new HostKit::RunLoop);
  auto frame =
      InterfacePtr<iw_e2e::ResizingFrame>::adopt(new iw_e2e::ResizingFrame(loop.get(), &window, &log));
  view->setFrame(frame.get());
  const tresult attached = view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(window.id())),
                                          kPlatformTypeX11EmbedWindowID);
  view->getSize(&size);
  log.Line("{\"event\": \"ready\", \"attached\": " + std::to_string(attached) + ", \"window\": " +
           std::to_string(window.id()) + ", \"width\": " + std::to_string(size.getWidth()) +
           ", \"height\": " + std::to_string(size.getHeight()) +
           ", \"parameters\": " + std::to_string(plugin.controller()->getParameterCount()) + "}");

  Session session(plugin.component(), &render, &output, &log);
  std::string pending;
  std::vector<iw_e2e::PendingEdit> reported;
  uint64 last = NowMs();
  for (bool running = true; running;) {
    std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}, {window.descriptor(), POLLIN, 0}};
    for (int fd : loop->descriptors()) fds.push_back({fd, POLLIN, 0});
    const uint64 next = loop->nextTimerIn();
    // At least every 50 ms, so the output file keeps up with the audio.
    poll(fds.data(), fds.size(), next == 0 || next > 50 ? 50 : static_cast<int>(next));
    for (size_t i = 2; i < fds.size(); ++i) {
      if (fds[i].revents & POLLIN) loop->signalDescriptor(fds[i].fd);
    }
    window.DrainEvents();
    const uint64 now = NowMs();
    loop->advance(now - last);
    last = now;
    session.Drain();
    // What the processor changed reaches the controller, as hosts pass
    // output parameter changes on.
    render.TakeProcessorChanges(reported);
    for (const iw_e2e::PendingEdit& change : reported)
      plugin.controller()->setParamNormalized(change.id, change.value);
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char buffer[4096];
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) break;
      pending.append(buffer, static_cast<size_t>(n));
      for (size_t end; running && (end = pending.find('\n')) != std::string::npos;) {
        running = session.Command(pending.substr(0, end));
        pending.erase(0, end + 1);
      }
    }
  }
  view->removed();
  const int handlers = loop->eventHandlerCount(), timers = loop->timerCount();
  view->setFrame(nullptr);
  view->release();
  render.Stop();
  session.Drain();
  plugin.controller()->setComponentHandler(nullptr);
  plugin.releasePlugin();
  log.Line("{\"reply\": \"quit\", \"frame\": " + std::to_string(output.frames()) +
           ", \"handlers\": " + std::to_string(handlers) + ", \"timers\": " + std::to_string(timers) + "}");
  return 0;
}
