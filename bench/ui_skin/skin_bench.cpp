// The product skin: the editor window with its three bars loaded through
// the product's widget factory on the headless port, and drawing every
// picture of the product's manifest.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "ui/factory/varnholt_widget_factory.h"
#include "ui/skin/testing/product_skin_session.h"

namespace {

// Measures two separate costs of the skin. The first benchmark loads the main window into a
// headless root and deletes it again on each pass, between starting and stopping the skin session.
// The second runs the art script as a child process, so its time includes the start of Python.
void BM_LoadMainWindow(benchmark::State& state) {
  if (!K47StartProductSkin()) {
    state.SkipWithError("the resource folder is incomplete");
    return;
  }
  {
    // The inner block destroys the factory and the port before K47StopProductSkin ends the session
    // they were made in.
    VarnholtWidgetFactory factory(QvString(K47TestSkinFolder().c_str()));
    factory.SetSkinLoader(K47PanelLoader());
    ZqHeadlessSetClock(1000);
    std::unique_ptr<ZqWindowPortHeadless> port = ZqWindowPortHeadless::Create(1200, 600);
    ZqRootWidget* root = port->GetRootWidget();
    for (auto _ : state) {
      int32_t error = 0;
      ZqWidget* window = K47LoadMainWindow(factory, root, &error);
      if (!window) {
        state.SkipWithError("app-main.xml did not load");
        break;
      }
      // Taken out of the root before the delete, so that the root keeps no pointer to a freed
      // window; both steps are timed.
      root->RemoveChild(window, false);
      delete window;
    }
  }
  K47StopProductSkin();
}
BENCHMARK(BM_LoadMainWindow)->Unit(benchmark::kMillisecond);

void BM_DrawAllArt(benchmark::State& state) {
  const std::string out = (std::filesystem::temp_directory_path() / "iw_skin_art_bench").string();
  const std::string command = std::string(IW_PYTHON3) + " " + IW_MAKE_ART + " " + IW_PRODUCT_MANIFEST + " " + out;
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("make_art.py failed");
      break;
    }
  }
  // Runs after a failed script too, so partial output is not left in the temporary folder.
  std::filesystem::remove_all(out);
}
BENCHMARK(BM_DrawAllArt)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
