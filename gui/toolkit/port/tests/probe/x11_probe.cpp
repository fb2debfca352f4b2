// A 400 x 300 top-level X11 port whose one widget logs its events to
// stdout, line by line, with a child window beside it. It prints
// "ready <window> <child>" once mapped; from stdin it takes "size W H"
// (SetClientSize), "sync" (everything the server sent so far is handled,
// then "synced") and "quit". "drop" makes the window a drop target whose
// one widget logs the drags it gets; "field" shows a text field with the
// port's line editor over it, the field logging what the editor tells it.
#include <poll.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_functions.h"
#include "gui/toolkit/port/tests/text_field/test_text_field.h"
#include "gui/toolkit/port/zq_window_port_x11.h"
#include "gui/toolkit/testing/test_drop_widget.h"
#include "gui/toolkit/testing/test_event_log_widget.h"
#include "tools/probe/probe_main.h"

namespace {

// What the widget logged since the last call, printed and forgotten.
void Flush(ZqTestEventLogWidget::Log* log) {
  for (const std::string& line : *log) std::printf("%s\n", line.c_str());
  log->clear();
  std::fflush(stdout);
}

// Steps the port and serves stdin's commands until "quit", end of input or
// the window's end: "sync" (everything the server sent so far is handled,
// then "synced"), and whatever handle takes (true when it did).
void Serve(ZqWindowPortX11* port, std::vector<std::string>* log,
           const std::function<bool(const std::string&, std::istringstream&)>& handle) {
  std::string pending;
  for (bool running = true; running && port->IsAttached();) {
    std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
    for (int fd : port->GetFds()) fds.push_back({fd, POLLIN, 0});
    poll(fds.data(), fds.size(), static_cast<int>(port->GetTimeoutMs()) + 1);
    port->Dispatch();
    Flush(log);
    if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
    char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t eol; running && (eol = pending.find('\n')) != std::string::npos;) {
      std::istringstream line(pending.substr(0, eol));
      pending.erase(0, eol + 1);
      std::string command;
      line >> command;
      if (command == "sync") {
        XSync(port->GetDisplay(), False);
        port->Dispatch();
        Flush(log);
        std::printf("synced\n");
      } else if (command == "quit") {
        running = false;
      } else {
        handle(command, line);
      }
      std::fflush(stdout);
    }
  }
}

int RunWindow(int, char**) {
  // A program of its own chooses its locale; the port never does.
  std::setlocale(LC_ALL, "C.UTF-8");
  ZqToolkitInit(0x40001);
  auto port = ZqWindowPortX11::CreateTopLevel("zqport probe", 400, 300, 0);
  if (!port) {
    std::fprintf(stderr, "no X11 port\n");
    return 1;
  }
  ZqTestEventLogWidget::Log log;
  ZqRootWidget* root = port->GetRootWidget();
  root->SetVisible(true, false);
  root->SetTabNavigation(false);
  auto* widget = new ZqTestEventLogWidget(1, ZqRect(0, 0, 400, 300), &log);
  root->AddChild(widget, false);
  root->SetFocus(widget, false);
  ZqNativeWindow child = nullptr;
  ZqCreateChildWindow(port->GetNativeWindow(), &child);
  port->RunUntil([&] { return port->IsMapped(); }, 5000);
  log.clear();
  std::printf("ready %lu %lu\n", static_cast<unsigned long>(port->GetXWindow()),
              static_cast<unsigned long>(reinterpret_cast<uintptr_t>(child)));
  std::fflush(stdout);

  Serve(port.get(), &log, [&](const std::string& command, std::istringstream& line) {
    if (command != "size") return false;
    int w = 0, h = 0;
    line >> w >> h;
    port->SetClientSize(w, h);
    port->RunUntil([&] { return port->GetClientSize() == ZqPoint(w, h); }, 2000);
    std::printf("sized %d %d\n", port->GetClientSize().x, port->GetClientSize().y);
    return true;
  });
  port.reset();
  ZqToolkitShutdown();
  return 0;
}

// One drop widget over the whole window, which takes drops; its log shows
// what another program's drag brought.
int RunDrop(int, char**) {
  std::setlocale(LC_ALL, "C.UTF-8");
  ZqToolkitInit(0x40001);
  auto port = ZqWindowPortX11::CreateTopLevel("zqport drop probe", 400, 300, 0);
  if (!port) {
    std::fprintf(stderr, "no X11 port\n");
    return 1;
  }
  ZqTestDropWidget::Log log;
  ZqRootWidget* root = port->GetRootWidget();
  root->SetVisible(true, false);
  root->AddChild(new ZqTestDropWidget(1, ZqRect(0, 0, 400, 300), &log), false);
  if (port->EnableDrop(true, true) != 0) {
    std::fprintf(stderr, "drop not enabled\n");
    return 1;
  }
  port->RunUntil([&] { return port->IsMapped(); }, 5000);
  std::printf("ready %lu\n", static_cast<unsigned long>(port->GetXWindow()));
  std::fflush(stdout);
  Serve(port.get(), &log, [&](const std::string& command, std::istringstream&) {
    if (command != "nodrop") return false;
    std::printf("nodrop %d\n", port->EnableDrop(false, true));
    return true;
  });
  port.reset();
  ZqToolkitShutdown();
  return 0;
}

// One text field with the port's line editor open over it; the field's
// calls are the log. "begin" opens the editor again.
int RunField(int, char**) {
  std::setlocale(LC_ALL, "C.UTF-8");
  ZqToolkitInit(0x40001);
  auto port = ZqWindowPortX11::CreateTopLevel("zqport field probe", 400, 120, 0);
  if (!port) {
    std::fprintf(stderr, "no X11 port\n");
    return 1;
  }
  ZqTestTextField::Log log;
  ZqRootWidget* root = port->GetRootWidget();
  root->SetVisible(true, false);
  root->SetFillColor(ZqColor(60, 60, 70), false);
  auto* field = new ZqTestTextField(1, ZqRect(20, 30, 380, 62), &log);
  field->SetTextSize(20);
  field->SetAlignment(0x10);
  field->SetTextOffsets(4, 0);
  field->SetText("the field's text", false);
  root->AddChild(field, false);
  port->RunUntil([&] { return port->IsMapped(); }, 5000);
  field->BeginEdit();
  port->RunUntil([] { return false; }, 50);
  std::printf("ready %lu\n", static_cast<unsigned long>(port->GetXWindow()));
  std::fflush(stdout);
  Serve(port.get(), &log, [&](const std::string& command, std::istringstream&) {
    if (command != "begin") return false;
    std::printf("begin %d\n", field->BeginEdit() ? 1 : 0);
    return true;
  });
  port.reset();
  ZqToolkitShutdown();
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"window", "  (stdin: size W H | sync | quit) -> ready <window> <child>, then the widget's log", RunWindow},
    {"drop", "  (stdin: nodrop | sync | quit) -> ready <window>, then the drop widget's log", RunDrop},
    {"field", "  (stdin: begin | sync | quit) -> ready <window>, then the text field's calls", RunField},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("zqport_x11_probe", kCommands, argc, argv); }
