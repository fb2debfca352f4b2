// A headless dialog of twelve controls: one full paint in its loop step,
// and opening it (window, controls, initialisation, first paint) and
// closing it again.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "app/dialogs/dialog_messages.h"
#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/dialog_window.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"

namespace {

constexpr uint32_t kShown = kQvWsChild | kQvWsVisible | kQvWsTabStop;

// Fill finds its controls by the numbers in the second column, so 30, 40 and 50 must match there
// and here. The two Static items leave out kShown and with it the tab stop.
const QvDlgItemTemplate kItems[] = {
    {"Button", 1, kShown | kQvBsDefPushButton, "&OK", 150, 150, 50, 14},
    {"Button", 2, kShown, "&Cancel", 205, 150, 50, 14},
    {"Button", 10, kShown | kQvBsAutoCheckBox, "Check", 7, 7, 80, 10},
    {"Button", 11, kShown | kQvWsGroup | kQvBsAutoRadioButton, "One", 7, 20, 60, 10},
    {"Button", 12, kShown | kQvBsAutoRadioButton, "Two", 7, 32, 60, 10},
    {"Edit", 20, kShown | kQvWsBorder, "some text", 100, 7, 80, 14},
    {"ComboBox", 30, kShown | kQvCbsDropDownList, "", 100, 25, 80, 60},
    {"SysListView32", 40, kShown | kQvLvsReport, "", 7, 50, 120, 80},
    {"SysTabControl32", 50, kShown, "", 135, 50, 120, 40},
    {"msctls_trackbar32", 60, kShown, "", 135, 100, 120, 15},
    {"Static", 80, kQvWsChild | kQvWsVisible, "A label that says something", 7, 135, 140, 8},
    {"Static", 81, kQvWsChild | kQvWsVisible | kQvSsIcon, "#32515", 230, 7, 21, 20},
};

// The item count comes from the array's size, so a control added above is picked up without a
// change here.
const QvDlgTemplate kTemplate = {1, kQvWsPopup | kQvWsCaption, "Bench", "MS Shell Dlg", 8, 262, 170, kItems,
                                 static_cast<uint32_t>(sizeof kItems / sizeof kItems[0])};

// Answers only the initialisation message and gives the list, tab and combo controls their
// contents, so the paint has rows and labels to draw. Each row has two cells, one for each column.
intptr_t Fill(QvDlgWindow* dialog, uint32_t message, uintptr_t, intptr_t) {
  if (message != kQvWmInitDialog) return 0;
  QvDlgControl* list = dialog->GetControl(40);
  list->columns = {{"Name", 100, 0}, {"Size", 60, 1}};
  for (const char* name : {"alpha", "beta", "gamma", "delta"}) list->rows.push_back({{name, "12 KB"}, 0, false});
  dialog->GetControl(50)->tabs = {"General", "Advanced"};
  dialog->GetControl(50)->currentTab = 0;
  dialog->GetControl(30)->items = {{"Low", 0}, {"High", 0}};
  dialog->GetControl(30)->selection = 0;
  return 1;
}

// Sets the toolkit up before the owner port is made and takes things down in reverse. The port is
// reset by hand because members are destroyed only after the destructor's body, which would be
// after ZqToolkitShutdown.
struct Toolkit {
  Toolkit() {
    ZqToolkitInit(0);
    QvDlgSetHeadlessWithoutOwner(true);
    owner = ZqWindowPortHeadless::Create(800, 600);
    if (!owner) {
      std::fprintf(stderr, "no headless port\n");
      std::exit(1);
    }
  }
  ~Toolkit() {
    QvDlgDestroyAll();
    owner.reset();
    ZqToolkitShutdown();
  }
  std::unique_ptr<ZqWindowPortHeadless> owner;
};

// Creation and the first paint stay outside the timed loop. The dialog is left to QvDlgDestroyAll
// in Toolkit's destructor.
void BM_DialogFullPaint(benchmark::State& state) {
  Toolkit toolkit;
  QvDlgWindow* dialog = QvDlgCreateIndirect(nullptr, kTemplate, toolkit.owner->GetNativeWindow(), Fill, nullptr, 0);
  auto* port = static_cast<ZqWindowPortHeadless*>(dialog->GetPort());
  port->RunPending();
  for (auto _ : state) {
    // Null stands for the whole window, so each pass repaints all of it; RunPending then does the
    // work in this thread.
    port->InvalidateRect(nullptr);
    port->RunPending();
  }
}
BENCHMARK(BM_DialogFullPaint)->Unit(benchmark::kMicrosecond);

void BM_DialogOpenPaintClose(benchmark::State& state) {
  Toolkit toolkit;
  for (auto _ : state) {
    QvDlgWindow* dialog = QvDlgCreateIndirect(nullptr, kTemplate, toolkit.owner->GetNativeWindow(), Fill, nullptr, 0);
    static_cast<ZqWindowPortHeadless*>(dialog->GetPort())->RunPending();
    dialog->Destroy();
    // Collected in each pass, so destroyed dialogs do not pile up over the iterations and their
    // cleanup is part of the measured time.
    QvDlgCollectDestroyed();
  }
}
BENCHMARK(BM_DialogOpenPaintClose)->Unit(benchmark::kMicrosecond);

}  // namespace
