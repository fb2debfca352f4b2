// The fields_open scene: a text menu dropped down over the backdrop, its
// checked item hilited.
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/widgets/tests/gallery/gallery_parts.h"
#include "gui/widgets/tests/gallery/gallery_scene.h"
#include "gui/widgets/zq_text_menu_widget.h"

namespace {

void BuildFieldsOpenScene(ZqRootWidget* root) {
  ZqPanelWidget* backdrop = ZqGalleryBackdrop(root);
  ZqGalleryHeading(backdrop, ZqPoint(16, 12), 170, "Text menu, open");
  ZqGalleryTextMenu(backdrop, ZqPoint(16, 38), 2)->OpenMenu();
}

}  // namespace

ZQ_GALLERY_SCENE("fields_open", 200, 180, BuildFieldsOpenScene);
