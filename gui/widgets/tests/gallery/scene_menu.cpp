// The menu scene: an open menu with icons, a check, shortcuts, a separator,
// a disabled row and an open submenu, and beside it a long list scrolled to
// its preselected row. The menus belong to a holder in the tree, which
// deletes them with the scene.
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/tests/gallery/gallery_parts.h"
#include "gui/widgets/tests/gallery/gallery_scene.h"
#include "gui/widgets/tests/gallery/gallery_skin.h"
#include "gui/widgets/zq_popup_menu_widget.h"

namespace {

// Builds two popup menus and opens both inside the root without a real click. NewMenu makes each
// top-level menu and records it in the MenuHolder, which has to outlive their use because it owns
// them by plain pointer. BuildMenuScene fills the menus first, then pops them up, then steers the
// main one with key events to get its submenu open.
constexpr uint32_t kMenuCheck = 1062;
constexpr uint32_t kSubmenuArrow = 1063;
constexpr uint32_t kFirstIcon = 1100;

ZqImage* Art(uint32_t id) { return ZqImageDB::Instance()->GetImage(id); }

// Has an empty rectangle and a fully transparent colour, as it is there only to own. Whatever is
// pushed into menus is deleted in the destructor, so nothing else may delete it.
class MenuHolder : public ZqWidget {
 public:
  MenuHolder() : ZqWidget(0, ZqRect(), ZqColor(0, 0, 0, 0), nullptr) {}
  ~MenuHolder() override {
    for (ZqPopupMenuWidget* menu : menus) delete menu;
  }
  std::vector<ZqPopupMenuWidget*> menus;
};

ZqPopupMenuWidget* NewMenu(MenuHolder* holder, int32_t width, int32_t maxHeight) {
  auto* menu = new ZqPopupMenuWidget(0, width, maxHeight, 22, 1, ZqGallerySans(), 12, kZqGalleryInk, kZqGalleryCell,
                                     ZqColor(20, 20, 24), kZqGalleryHeading);
  menu->SetCheckImage(Art(kMenuCheck));
  menu->SetSubmenuImage(Art(kSubmenuArrow));
  holder->menus.push_back(menu);
  return menu;
}

void BuildMenuScene(ZqRootWidget* root) {
  ZqPanelWidget* backdrop = ZqGalleryBackdrop(root);
  ZqGalleryHeading(backdrop, ZqPoint(16, 12), 300, "Popup menus");
  auto* holder = new MenuHolder;
  backdrop->AddChild(holder, false);

  ZqPopupMenuWidget* main = NewMenu(holder, 170, 0);
  main->SetIcon(20, ZqRect(2, 3, 18, 19), nullptr);
  const char* names[] = {"Open", "Save", "Export", "Effects", "Bypass", "Close"};
  for (int32_t i = 0; i < 6; ++i) {
    // Index 3 must stay in step with GetItem(3) below, whose submenu pointer is used without a
    // test.
    const uint32_t flags = i == 3 ? uint32_t{ZqPopupMenuWidget::kItemSubmenu} : 0u;
    main->InsertItem(-1, names[i], Art(kFirstIcon + static_cast<uint32_t>(i)), 0, i, flags);
  }
  main->SetItemShortcut(0, "Ctrl\tO");
  main->SetItemShortcut(1, "Ctrl\tS");
  main->SetItemShortcut(5, "Ctrl+Shift\tW4");
  main->SetSeparator(2);
  main->SetItemEnabled(2, false);
  main->SetItemFlags(4, ZqPopupMenuWidget::kItemChecked, true);
  ZqPopupMenuWidget* effects = main->GetItem(3)->submenu;
  const char* fx[] = {"Drive", "Chorus", "Delay", "Reverb"};
  for (int32_t i = 0; i < 4; ++i) effects->InsertItem(-1, fx[i], nullptr, 0, 10 + i, 0);
  effects->SetItemFlags(2, ZqPopupMenuWidget::kItemChecked, true);

  ZqPopupMenuWidget* list = NewMenu(holder, 120, 7 * 22);
  // Ids run from 0 and labels from 1, so the preselected 17 below is "Preset 18".
  for (int32_t i = 0; i < 30; ++i) list->InsertItem(-1, ("Preset " + std::to_string(i + 1)).c_str(), nullptr, 0, i, 0);

  list->PopupInRoot(root, nullptr, ZqPoint(420, 40), 0, 0, 17);
  main->PopupInRoot(root, nullptr, ZqPoint(16, 40), 0, 0, -1);
  // The menu opens with -1, no row preselected. Row 2 is disabled, so three presses reach
  // "Effects" by way of rows 0, 1 and 3, and the right key then opens its submenu.
  for (int32_t i = 0; i < 3; ++i) main->OnKeyDown(kZqKeyDown, 0, false);
  main->OnKeyDown(kZqKeyRight, 0, false);
}

}  // namespace

ZQ_GALLERY_SCENE("menu", 560, 240, BuildMenuScene);
