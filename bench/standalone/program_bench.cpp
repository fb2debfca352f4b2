// The Vorn standalone program whole, on the X server in DISPLAY (run the
// benchmark under xvfb-run; without a display it is skipped), beside a
// JACK dummy server with the device "system" stored: from exec to its main
// window mapped, and from the window manager's close request (the Quit
// path) to the process's end, the session and preferences saved. Each
// iteration is one run; the counters are the medians.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "standalone/testing/jack_dummy_server.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

pid_t Spawn(const std::string& config) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("IRONWAKE_INSTALL_ROOT", IW_BUILD_ROOT, 0);
  execl(IW_VORN_PROGRAM, IW_VORN_PROGRAM, "--vst3-path", IW_VORN_BUNDLE, static_cast<char*>(nullptr));
  _exit(127);
}

bool IsMainWindow(Display* display, Window window) {
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint) == 0) return false;
  const bool main = hint.res_class != nullptr && std::strcmp(hint.res_class, "K47STANDALONE") == 0;
  XFree(hint.res_name);
  XFree(hint.res_class);
  return main;
}

// The main window once it maps; 0 after the timeout.
Window WaitForMap(Display* display, int timeoutMs) {
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < until) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && IsMainWindow(display, event.xmap.window)) return event.xmap.window;
    }
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, 5);
  }
  return 0;
}

void AskToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

void BM_ProgramStartAndQuit(benchmark::State& state) {
  Display* display = std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
  if (display == nullptr) {
    state.SkipWithError("no X display: run under xvfb-run");
    return;
  }
  JackDummyServer server;
  std::string error;
  if (!server.Start({48000, 256, 2, 2}, error)) {
    XCloseDisplay(display);
    state.SkipWithError(error.c_str());
    return;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  const std::string config =
      std::filesystem::temp_directory_path() / ("iw-program-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(config + "/Vantrel/Vorn");
  std::ofstream(config + "/Vantrel/Vorn/Vorn.prefs")
      << R"({"DeviceName": "system", "HWSampleRate": 48000, "HWBufferSize": 128})";
  std::vector<double> toMap, toExit;
  for (auto _ : state) {
    const auto start = Clock::now();
    const pid_t pid = Spawn(config);
    const Window window = WaitForMap(display, 30000);
    const auto mapped = Clock::now();
    if (window == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      state.SkipWithError("the main window did not map within 30 s");
      break;
    }
    // The editor's first paints and the audio start, as a user would wait.
    usleep(500000);
    const auto asked = Clock::now();
    AskToClose(display, window);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto ended = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not end with status 0");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(mapped - start).count());
    toMap.push_back(Ms(start, mapped));
    toExit.push_back(Ms(asked, ended));
  }
  state.counters["exec_to_mapped_ms"] = Median(toMap);
  state.counters["quit_to_exit_ms"] = Median(toExit);
  std::filesystem::remove_all(config);
  XCloseDisplay(display);
}

}  // namespace

BENCHMARK(BM_ProgramStartAndQuit)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
