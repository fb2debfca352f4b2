// Loading a panel of 400 widget elements through the skin engine: the XML
// parse alone, and parse and build together, with the panel's pictures
// already decoded in the image database.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/gui_draw/bench_runtime.h"
#include "foundation/qv_buffer.h"
#include "foundation/qv_xml_node.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/draw/testing/bundle_builder.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/skin/testing/test_xml_engine.h"
#include "gui/toolkit/skin/zq_skin_load.h"

namespace {

// The name the panel's text is registered under and then loaded by, so both calls must use the
// same one.
constexpr const char* kPath = "/bench/panel.xml";

// 20 panels of 19 widgets each (knobs, buttons, toggles, texts and images
// over four pictures), 400 elements with the outer panel.
std::string PanelText() {
  static const char* const kKinds[] = {"knob_widget", "pushbutton_widget", "toggle_widget", "text_widget",
                                       "image_widget"};
  std::string text = "<zq><panel_widget id='main' width='1200' height='800'><bg_color>FF202020</bg_color>";
  // One counter runs through panels and widgets alike, keeping the numbers unique: panel p takes
  // 20p + 1 and its widgets the next 19, so panel 2 is 41 and its widgets are 42 to 60.
  int id = 1;
  for (int p = 0; p < 20; ++p) {
    // Five panels to a row: p = 7 lands at left 480, top 200.
    text += "<panel_widget id='" + std::to_string(id++) + "' left='" + std::to_string(p % 5 * 240) +
            "' top='" + std::to_string(p / 5 * 200) +
            "' width='240' height='200'>"
            "<bg_fill gradient='0xFF303030,0xFF101010' position='0,100' angle='90'/>"
            "<border_color>FF000000</border_color><corner_radius tr='no'>4</corner_radius>";
    for (int w = 0; w < 19; ++w) {
      // Kinds repeat every five widgets and pictures every four, so a kind meets different
      // pictures within a panel: w = 7 is a toggle_widget at left 96, top 48 with picture 4.
      const char* kind = kKinds[w % 5];
      text += std::string("<") + kind + " id='" + std::to_string(id++) + "' left='" +
              std::to_string(w % 5 * 48) + "' top='" + std::to_string(w / 5 * 48) +
              "' width='0' height='0'><image>" + std::to_string(w % 4 + 1) + "</image><anchor_pos left='" +
              std::to_string(w) + "'/><visible>yes</visible></" + kind + ">";
    }
    text += "</panel_widget>";
  }
  return text + "</panel_widget></zq>";
}

// The ids 1 to 4 have to cover the w % 4 + 1 that PanelText writes into its image elements.
void RegisterPictures(ZqTempFolder& folder) {
  std::vector<ZqTestBundleEntry> entries;
  for (uint32_t id = 1; id <= 4; ++id) {
    // Each picture is a 48 x 192 strip in one opaque colour; id * 40 reaches 160 at most and so
    // stays within the blue byte.
    entries.push_back(
        {id, ZqEncodePng(std::vector<uint32_t>(48 * 48 * 4, 0xFF000000u | id * 40), 48, 48 * 4), 4, 1});
  }
  const std::string bundle = folder.File("bench.imb");
  ZqWriteFile(bundle, ZqBuildBundle(entries));
  ZqImageDB::Instance()->AddBundle(bundle.c_str());
  for (uint32_t id = 1; id <= 4; ++id) ZqImageDB::Instance()->GetImage(id);  // decoded once, cached
}

void BM_ParseXmlOnly(benchmark::State& state) {
  const std::string text = PanelText();
  QvBuffer buffer;
  buffer.Append(text.data(), text.size());
  for (auto _ : state) {
    QvXmlNode* root = nullptr;
    QvXmlNode::ParseBuffer(buffer, &root);
    benchmark::DoNotOptimize(root);
    // Freeing the tree is inside the timed loop, so it counts as part of the parse figure.
    delete root;
  }
}
BENCHMARK(BM_ParseXmlOnly)->Unit(benchmark::kMillisecond);

void BM_LoadPanel400(benchmark::State& state) {
  ZqBenchStartGraphics();
  ZqTempFolder folder;
  RegisterPictures(folder);
  ZqTestXmlEngine engine;
  engine.AddDocument(kPath, PanelText());
  for (auto _ : state) {
    // A new parent each round means a load never meets widgets from the round before; its
    // construction is timed.
    ZqPanelWidget parent(1);
    ZqWidget* first = nullptr;
    if (ZqS_LoadSkin(&engine, kPath, nullptr, &parent, true, &first) != 0 || !first) {
      state.SkipWithError("the panel did not load");
      break;
    }
    benchmark::DoNotOptimize(first);
    state.PauseTiming();
    // Detached before it is deleted, so that parent, destroyed at the end of the round, no longer
    // holds the deleted widget. Both steps run with the timer paused.
    parent.RemoveChild(first, false);
    delete first;
    state.ResumeTiming();
  }
  ZqImageDB::Shutdown();
}
BENCHMARK(BM_LoadPanel400)->Unit(benchmark::kMillisecond);

}  // namespace
