// Applying skin records to 200 push buttons with state styles, an icon and
// a text group each: the records are read once, the buttons built once,
// and each round sets every button from its record again.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/gui_draw/bench_runtime.h"
#include "gui/toolkit/draw/testing/bundle_builder.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/skin/testing/test_xml_engine.h"
#include "gui/toolkit/skin/zq_skin_build.h"
#include "gui/toolkit/skin/zq_skin_element_records.h"
#include "gui/toolkit/skin/zq_skin_node.h"
#include "gui/widgets/zq_push_button_widget.h"

namespace {

// Builds one document with 200 sibling button elements directly under the root, which is why the
// benchmark can pair records with buttons by index. Only the id, the position and the label differ
// between them.
std::string ButtonsText() {
  std::string text = "<zq>";
  for (int i = 0; i < 200; ++i) {
    // Ids count from 1 while the grid counts from 0, in 20 columns 60 apart and rows 30 apart: i =
    // 45 gives id 46, left 300, top 60.
    text += "<pushbutton_widget id='" + std::to_string(i + 1) + "' left='" + std::to_string(i % 20 * 60) +
            "' top='" + std::to_string(i / 20 * 30) +
            "' width='56' height='26'><bg_color>FF303030</bg_color><border_color>FF000000</border_color>"
            "<icon left='2' top='2' width='16' height='16' scale_mode='stretch'>1</icon>"
            "<text><label>Button " + std::to_string(i) +
            "</label><font name='DejaVu Sans' size='11' style='bold'/><align horz='right'/>"
            "<text_color>FFEEEEEE</text_color></text>"
            "<active_state><bg_fill gradient='0xFF505050,0xFF202020' position='0,100' angle='90'/>"
            "<fg_color>FFFFFFFF</fg_color><offset x='1' y='1'/></active_state>"
            "<hilite_state><bg_color>FF404040</bg_color><border_color>FFFFFFFF</border_color></hilite_state>"
            "<button_repeat delay='400'>yes</button_repeat></pushbutton_widget>";
  }
  return text + "</zq>";
}

void BM_ApplyGroupsTo200Buttons(benchmark::State& state) {
  ZqBenchStartGraphics();
  ZqTempFolder folder;
  const std::string bundle = folder.File("icons.imb");
  // The bundle's only picture has id 1 and is 16 x 16, matching the id and size in each button's
  // icon element.
  ZqWriteFile(bundle, ZqBuildBundle({{1, ZqEncodePng(std::vector<uint32_t>(16 * 16, 0xFF00AA00u), 16, 16)}}));
  ZqImageDB::Instance()->AddBundle(bundle.c_str());
  // Requested once up front so that the first timed round does not pay for the first lookup.
  ZqImageDB::Instance()->GetImage(1);

  ZqTestXmlEngine engine;
  engine.AddDocument("/bench/buttons.xml", ButtonsText());
  ZqS_XMLNode* root = nullptr;
  engine.LoadFile("/bench/buttons.xml", &root);
  const std::unique_ptr<ZqSkinNode> top(ZqS_ParseTree(&engine, root));
  // The engine's nodes can go here because the timed loop reads only the ZqSkinNode tree held by
  // top.
  engine.DeleteNode(root);
  std::vector<std::unique_ptr<ZqPushButtonWidget>> buttons;
  // One button per record, so the loop below can index both with i.
  for (size_t i = 0; i < top->children.size(); ++i) buttons.push_back(std::make_unique<ZqPushButtonWidget>(1));
  for (auto _ : state) {
    for (size_t i = 0; i < buttons.size(); ++i) {
      const ZqSkinAttributes& record = *top->children[i]->attributes;
      // The same buttons are reused, so from the second round on each value is set over an equal
      // one.
      ZqS_ApplyCommonAttributes(buttons[i].get(), record);
      ZqS_ApplyButton(buttons[i].get(), record);
    }
    benchmark::DoNotOptimize(buttons.front().get());
  }
  // Destroys the buttons before the database shuts down; left to the end of the function, they
  // would outlive it.
  buttons.clear();
  ZqImageDB::Shutdown();
}
BENCHMARK(BM_ApplyGroupsTo200Buttons)->Unit(benchmark::kMillisecond);

}  // namespace
