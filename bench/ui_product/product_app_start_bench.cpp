// The editor's start: the product app's Init with the product UI over a
// main panel of 300 widgets, to its first headless paint.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "ui/product/k47_product_ui.h"
#include "ui/testing/k47_recording_bridge.h"
#include "ui/testing/k47_recording_editor.h"
#include "ui/testing/k47_rig_folders.h"

namespace {

// 20 rows of 15: a panel with a label in each, 300 widgets with the root
// panel.
std::string MainPanel() {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zq>\n"
      "<panel_widget id=\"main\" left=\"0\" top=\"0\" width=\"1200\" height=\"600\">\n";
  // Counts widgets, starting with the root panel. A full cell adds two, so 149 cells bring n to
  // 299; the next adds its panel alone and ends both loops, in the row with index 9.
  int n = 1;
  for (int row = 0; row < 20 && n < 300; ++row) {
    for (int col = 0; col < 15 && n < 300; ++col) {
      const std::string x = std::to_string(col * 80);
      const std::string y = std::to_string(row * 30);
      xml += "<panel_widget id=\"" + std::to_string(1000 + n) + "\" left=\"" + x + "\" top=\"" + y +
             "\" width=\"78\" height=\"28\"><bg_color>0xFF202020</bg_color>\n";
      ++n;
      // Checked again because the panel may have taken the last place: without this the final cell
      // would add a label with id 1300 and a 301st widget.
      if (n < 300) {
        xml += "<text_widget id=\"" + std::to_string(1000 + n) +
               "\" left=\"2\" top=\"2\" width=\"74\" height=\"24\"><text><label>Gain</label>"
               "<font name=\"DejaVu Sans\" "
               "size=\"11\"/><text_color>0xFFE0E0E0</text_color></text></text_widget>\n";
        ++n;
      }
      xml += "</panel_widget>\n";
    }
  }
  xml += "</panel_widget>\n</zq>\n";
  return xml;
}

void BM_InitToFirstPaintWith300Widgets(benchmark::State& state) {
  K47RigFolders folders;
  const std::string resources = folders.Root() + "/res";
  std::filesystem::create_directories(resources + "/UI");
  // The temporary stream is closed at the end of the statement, so the XML is fully on disk before
  // Init runs.
  std::ofstream(resources + "/UI/app-main.xml") << MainPanel();
  ZqNativeWindow parent = ZqHeadlessCreateWindow(nullptr, ZqPoint(1200, 600), true);
  K47RecordingEditor editor(std::make_unique<K47RecordingBridge>());
  static const QvModuleRecord module{"Vorn", {1, 2, 3, 0}, "Ironwake: Vorn", nullptr, nullptr, nullptr};
  QvAppInitParams params;
  params.windowMode = 5;
  params.moduleHandle = &module;
  // This pointer, like those to the module record and the editor, refers to an object that must
  // live through all the iterations.
  params.resourceFolder = resources.c_str();
  params.company = "Vantrel";
  params.parentWindow = parent;
  params.editor = &editor;
  // A new app on each pass keeps a panel loaded earlier from shortening the next start.
  for (auto _ : state) {
    QvVarnholtApp app;
    app.SetProductUi(std::make_unique<K47ProductUi>());
    if (!app.Init(params)) {
      state.SkipWithError("Init failed");
      break;
    }
    ZqRootWidget* root = app.GetRootWidget();
    // 1299 is the last id MainPanel hands out, so finding it shows that the panel was read to its
    // end.
    if (root->FindWidgetById(1000 + 299) == nullptr) {
      state.SkipWithError("the panel did not load");
      break;
    }
    // Runs the paint that Init left pending, which closes the measured interval.
    if (auto* port = dynamic_cast<ZqWindowPortHeadless*>(root->GetWindowPort())) port->RunPending();
    state.PauseTiming();
    // Shutdown is not timed, but the app's destructor runs at the end of the body, after timing
    // has resumed.
    app.Shutdown();
    state.ResumeTiming();
  }
  // Destroyed last, as each app was started with it as parent window.
  ZqHeadlessDestroyWindow(parent);
}
BENCHMARK(BM_InitToFirstPaintWith300Widgets)->Unit(benchmark::kMillisecond);

}  // namespace
