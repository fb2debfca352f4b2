// Containers, images, image menus, up-downs and status bars from a skin
// alone (skins/skin-containers.xml), over the gallery's pictures.
#include <string>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/skin/testing/test_xml_engine.h"
#include "gui/toolkit/skin/zq_skin_load.h"
#include "gui/widgets/tests/gallery/gallery_scene.h"
#include "gui/widgets/zq_status_bar_widget.h"

namespace {

void BuildSkinContainersScene(ZqRootWidget* root) {
  ZqTestXmlEngine engine;
  ZqWidget* first = nullptr;
  const std::string path = std::string(IW_GALLERY_PANELS_DIR) + "/skin-containers.xml";
  if (ZqS_LoadSkin(&engine, path.c_str(), nullptr, root, true, &first) != 0 || !first) return;
  // Levels are the program's to set.
  if (auto* meter = dynamic_cast<ZqStatusBarWidget*>(root->FindWidgetById(15))) meter->SetValue(70, 0, false);
  if (auto* meter = dynamic_cast<ZqStatusBarWidget*>(root->FindWidgetById(16))) meter->SetValue(35, 0, false);
}

}  // namespace

ZQ_GALLERY_SCENE("skin-containers", 560, 360, BuildSkinContainersScene);
