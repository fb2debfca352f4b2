// Showing a skinned dialog headless: the frame's window, the skin's child
// window, a panel of 50 widgets loaded through the factory and laid out,
// the first paint of both windows; then the abort that takes it down.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/dialogs/dialog_base_units.h"
#include "app/dialogs/dialog_window.h"
#include "app/framework/qv_app.h"
#include "app/framework/qv_dialog_frames.h"
#include "app/framework/qv_zq_dialog.h"
#include "app/framework/qv_zq_dialog_controller.h"
#include "app/framework/testing/test_skin_loader.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "gui/widgets/zq_text_widget.h"

namespace {

const QvModuleRecord kFrames{"Bench", {1, 0, 0, 0}, "Ironwake Bench", kQvDialogFrames, nullptr, nullptr};

// Labelled buttons, texts and filled panels.
class BenchFactory : public QvRecordingFactory {
 public:
  using QvRecordingFactory::QvRecordingFactory;
  ZqWidget* CreatePanel(int32_t id, int32_t) override {
    return new ZqPanelWidget(id, ZqRect(0, 0, 1, 1), ZqColor(200, 200, 200));
  }
  ZqWidget* CreatePushButton(int32_t id, int32_t) override {
    return new ZqPushButtonWidget(id, ZqRect(0, 0, 1, 1), ZqColor(240, 240, 240), "Button", ZqFont("Sans"),
                                  12, ZqColor(0, 0, 0));
  }
  ZqWidget* CreateText(int32_t id, int32_t) override {
    auto* text = new ZqTextWidget(id, ZqRect(0, 0, 1, 1), ZqFont("Sans"), 12, ZqColor(0, 0, 0), ZqColor());
    text->SetText("A setting", false);
    return text;
  }
};

// The using-declaration makes SetWidgetFactory public here, so Running can call it.
class BenchApp : public QvApp {
 public:
  using QvApp::SetWidgetFactory;
};

// The application gets a raw pointer to the factory, so the factory must outlive it: app is
// declared last and is therefore destroyed first. The destructor shuts the application down before
// its window goes, and removes the folder last.
struct Running {
  Running() {
    char pattern[] = "/tmp/iw_skinned_dialog_bench_XXXXXX";
    if (!mkdtemp(pattern)) std::exit(1);
    folder = pattern;
    // Set before Init, so that a configuration path taken from this variable falls in the
    // temporary folder and not in the user's own.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    WritePanel();
    // Fixed base units keep the dialog's size from depending on the system's font; the destructor
    // sets them back to zeros.
    QvDlgSetBaseUnits({6, 13});
    QvDlgSetHeadlessWithoutOwner(true);
    window = ZqHeadlessCreateWindow(nullptr, ZqPoint(800, 600), true);
    factory = std::make_unique<BenchFactory>(folder.c_str());
    QvAppInitParams params;
    params.windowMode = 4;
    params.moduleHandle = &kFrames;
    params.dialogModule = &kFrames;
    params.company = "IronwakeBench";
    params.window = window;
    if (!app.Init(params)) std::exit(1);
    app.SetWidgetFactory(factory.get());
  }
  ~Running() {
    app.Shutdown();
    ZqHeadlessDestroyWindow(window);
    QvDlgSetBaseUnits({0, 0});
    std::filesystem::remove_all(folder);
  }
  // One panel; 16 rows of a text, a button and a panel; a last text: 50.
  void WritePanel() const {
    std::ofstream out(folder + "/dialog.xml");
    out << "<zq><panel_widget id=\"dlgp\" left=\"0\" top=\"0\" width=\"420\" height=\"420\">";
    for (int row = 0; row < 16; ++row) {
      // Rows are 25 apart: the first is at 8 and the last at 8 + 15 * 25 = 383, which leaves room
      // for the closing text at 410 in a panel 420 high. The ids run from 100, 200 and 300, so
      // they stay distinct for up to 100 rows.
      const int top = 8 + row * 25;
      out << "<text_widget id=\"" << 100 + row << "\" left=\"8\" top=\"" << top << "\" width=\"120\"/>";
      out << "<pushbutton_widget id=\"" << 200 + row << "\" left=\"140\" top=\"" << top << "\"/>";
      out << "<panel_widget id=\"" << 300 + row << "\" left=\"230\" top=\"" << top
          << "\" width=\"180\" height=\"20\"/>";
    }
    out << "<text_widget id=\"400\" left=\"8\" top=\"410\"/>";
    out << "</panel_widget></zq>";
  }

  std::string folder;
  ZqNativeWindow window = nullptr;
  std::unique_ptr<BenchFactory> factory;
  BenchApp app;
};

// Counts all descendants but not the widget itself, and skips null children. A root holding just
// the panel with its 49 children gives 1 + 49 = 50.
int64_t CountBelow(const ZqWidget* widget) {
  int64_t count = 0;
  for (int32_t i = 0; i < widget->GetChildCount(); ++i) {
    if (const ZqWidget* child = widget->GetChildAt(i)) count += 1 + CountBelow(child);
  }
  return count;
}

// The controller is declared after Running and so is destroyed before the application it points
// to.
void BM_ShowSkinnedDialog(benchmark::State& state) {
  Running running;
  QvZqDialogController controller(&running.app, "Bench", "dialog.xml");
  int64_t widgets = 0;
  for (auto _ : state) {
    if (!controller.Show(nullptr)) {
      state.SkipWithError("the dialog did not show");
      // SkipWithError does not leave the loop by itself, and the code below needs a dialog that is
      // showing.
      break;
    }
    QvZqDialog* dialog = controller.GetDialog();
    // The frame and the skin's child window have separate ports, so each has to run its own
    // pending work for both to be painted.
    static_cast<ZqWindowPortHeadless*>(QvDlgFromWindow(dialog->GetWindowHandle())->GetPort())->RunPending();
    static_cast<ZqWindowPortHeadless*>(dialog->GetRootWidget()->GetWindowPort())->RunPending();
    // Counted before Abort takes the dialog down. The walk is inside the timed loop, and the
    // counter reports the last pass's number.
    widgets = CountBelow(dialog->GetRootWidget());
    controller.Abort();
    QvDlgCollectDestroyed();
  }
  state.counters["widgets"] = static_cast<double>(widgets);
}
BENCHMARK(BM_ShowSkinnedDialog)->Unit(benchmark::kMillisecond);

}  // namespace
