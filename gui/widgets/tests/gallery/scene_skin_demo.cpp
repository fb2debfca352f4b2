// The skin engine's demo editor panel (gui/toolkit/skin/demo) over its own
// generated pictures, with its meters at levels the program would set.
#include <string>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/skin/testing/test_xml_engine.h"
#include "gui/toolkit/skin/zq_skin_load.h"
#include "gui/widgets/tests/gallery/gallery_scene.h"
#include "gui/widgets/zq_status_bar_widget.h"

namespace {

void BuildSkinDemoScene(ZqRootWidget* root) {
  // Ids 2000 and up: the demo's own bundle beside the gallery's.
  if (!ZqImageDB::Instance()->GetImage(2199)) ZqImageDB::Instance()->AddBundle(IW_SKIN_DEMO_BUNDLE);
  ZqTestXmlEngine engine;
  ZqWidget* first = nullptr;
  const std::string path = std::string(IW_SKIN_DEMO_SOURCE) + "/editor_demo.xml";
  if (ZqS_LoadSkin(&engine, path.c_str(), nullptr, root, true, &first) != 0 || !first) return;
  if (auto* meter = dynamic_cast<ZqStatusBarWidget*>(root->FindWidgetById(ZqFourCC("mtrL"))))
    meter->SetValue(70, 0, false);
  if (auto* meter = dynamic_cast<ZqStatusBarWidget*>(root->FindWidgetById(ZqFourCC("mtrR"))))
    meter->SetValue(45, 0, false);
}

}  // namespace

ZQ_GALLERY_SCENE("skin-demo", 1000, 600, BuildSkinDemoScene);
