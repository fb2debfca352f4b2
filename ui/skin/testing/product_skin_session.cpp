/*
 * Brings the toolkit up on a built resource folder, assembles the editor window from its panels,
 * and takes the toolkit down again. A caller starts the session, loads panels through a factory,
 * and stops the session last. The picture database is one shared instance, filled at the start and
 * shut down before the toolkit.
 */
#include "ui/skin/testing/product_skin_session.h"

#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "app/framework/qv_zq_widget_factory.h"
#include "app/framework/testing/test_skin_loader.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "ui/fonts/k47_font_palette.h"

ZqS_LoadSkinFunction K47PanelLoader() { return &QvTestLoadSkin; }

std::string K47TestResourceFolder() { return IW_PRODUCT_RES_DIR; }
std::string K47TestSkinFolder() { return K47TestResourceFolder() + "/UI/"; }

bool K47StartProductSkin() {
  // Fontconfig reads this variable when it loads its configuration, so it is set before the
  // toolkit starts.
  setenv("FONTCONFIG_FILE", IW_PRODUCT_FONTS_CONF, 1);
  if (!ZqToolkitInit(0)) return false;
  const std::string folder = K47TestResourceFolder();
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  std::vector<std::string> fonts;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
    if (ext == ".ttf" || ext == ".otf") fonts.push_back(folder + "/" + name);
  }
  closedir(dir);
  // Sorted, so that every run registers the faces in the same order.
  std::sort(fonts.begin(), fonts.end());
  bool ok = !fonts.empty();
  // The call stands left of &&, so a font that fails doesn't keep the later ones from being added.
  for (const std::string& font : fonts) ok = ZqAddPrivateFontFile(font.c_str()) && ok;
  ZqImageDB::Instance()->AddBundle((folder + "/product.imb").c_str());
  // The A/B copy picture proves the bundle was read.
  ok = ZqImageDB::Instance()->GetImage(146) != nullptr && ok;
  return K47AddProductFaceAliases() && ok;
}

void K47StopProductSkin() {
  ZqImageDB::Shutdown();
  ZqToolkitShutdown();
}

ZqWidget* K47LoadMainWindow(QvZqWidgetFactory& factory, ZqWidget* parent, int32_t* error) {
  ZqWidget* window = factory.LoadPanel("app-main.xml", parent, error);
  if (!window) return nullptr;
  const struct {
    const char* placeholder;
    const char* panel;
  } bars[] = {{"mnbr", "app-mainbar.xml"}, {"iobr", "app-iobar.xml"}, {"tlbr", "app-view-toolbar.xml"}};
  for (const auto& bar : bars) {
    ZqWidget* placeholder = window->FindWidgetById(QvTestFourCC(bar.placeholder));
    ZqWidget* panel = placeholder ? factory.LoadPanel(bar.panel, nullptr, error) : nullptr;
    if (!panel) {
      // With no placeholder no panel load ran, so *error would still hold the first load's code;
      // -1 tells the two failures apart.
      if (!placeholder) *error = -1;
      return nullptr;
    }
    placeholder->GetParent()->ReplaceChild(placeholder, panel, false);
    // The placeholder is out of the tree after the swap and is deleted here.
    delete placeholder;
  }
  return window;
}
