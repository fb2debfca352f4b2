// The lists scene: a list box with alternate rows, icons, a separator, a
// selected, a hovered and a disabled row; a list showing the check box in
// its five frames; a tree with three-state checks and drawn chevrons; and a
// tree with the chevron art, icons and one row being renamed in place.
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/tests/gallery/gallery_parts.h"
#include "gui/widgets/tests/gallery/gallery_scene.h"
#include "gui/widgets/tests/gallery/gallery_skin.h"
#include "gui/widgets/zq_list_box_widget.h"
#include "gui/widgets/zq_tree_widget.h"

namespace {

constexpr uint32_t kCheckBox = 1050;
constexpr uint32_t kTreeChevron = 1060;
constexpr uint32_t kFirstIcon = 1100;
// What the check double-clicks: the first list, its row "Lead".
constexpr int32_t kListId = 80;
constexpr int32_t kRowHeight = 22;

ZqImage* Art(uint32_t id) { return ZqImageDB::Instance()->GetImage(id); }

ZqListBoxWidget* NewList(ZqWidget* parent, int32_t id, const ZqRect& rect) {
  auto* list = new ZqListBoxWidget(id, rect, kRowHeight, ZqGallerySans(), 12, kZqGalleryInk, kZqGalleryLine,
                                   kZqGalleryCell, ZqColor(56, 60, 67), ZqColor(20, 20, 24), kZqGalleryHeading,
                                   ZqColor(120, 170, 230));
  list->SetFont(ZqGallerySans(), 12);
  parent->AddChild(list, false);
  return list;
}

ZqTreeWidget* NewTree(ZqWidget* parent, int32_t id, const ZqRect& rect) {
  auto* tree = new ZqTreeWidget(id, rect, kRowHeight, ZqGallerySans(), 12, kZqGalleryInk, kZqGalleryLine,
                                kZqGalleryCell, ZqColor(20, 20, 24), kZqGalleryHeading, ZqColor(120, 170, 230));
  parent->AddChild(tree, false);
  return tree;
}

void Rows(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 12), 180, "List box");
  ZqListBoxWidget* list = NewList(backdrop, kListId, ZqRect::FromSize(16, 40, 180, 8 * kRowHeight + 2));
  list->SetIconColumn(24, ZqRect(4, 3, 20, 19), nullptr, false);
  const char* names[] = {"Clean", "Crunch", "Lead", "Bass", "Acoustic", "Vintage", "Modern", "Fuzz"};
  for (int32_t i = 0; i < 8; ++i) {
    const uint32_t flags = i == 2 ? uint32_t{ZqListBoxWidget::kRowSeparator}
                                  : (i == 5 ? uint32_t{ZqListBoxWidget::kRowDisabled} : 0u);
    list->InsertItem(-1, names[i], Art(kFirstIcon + static_cast<uint32_t>(i)), 0, i + 1, 0, flags);
  }
  list->GetItem(1)->selected = 1;
  list->OnMouseMove(ZqPoint(90, 1 + 4 * kRowHeight + kRowHeight / 2), 0);
}

void CheckFrames(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(212, 12), 160, "Check frames");
  ZqListBoxWidget* list = NewList(backdrop, 81, ZqRect::FromSize(212, 40, 160, 5 * kRowHeight + 2));
  // Each row shows the check box art at one frame, pressed and mixed
  // included, as the list and the tree draw them.
  list->SetIconColumn(22, ZqRect(), nullptr, false);
  const char* names[] = {"Off", "On", "Mixed", "Off, pressed", "On, pressed"};
  for (int32_t frame = 0; frame < 5; ++frame) list->InsertItem(-1, names[frame], Art(kCheckBox), frame, 0, 0, 0);
}

void CheckedTree(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(388, 12), 160, "Tree, checks");
  ZqTreeWidget* tree = NewTree(backdrop, 82, ZqRect::FromSize(388, 40, 160, 8 * kRowHeight + 2));
  tree->SetChevronColor(ZqColor(0, 0, 0, 255));  // the text colour
  tree->SetIconColumn(20, ZqRect(), Art(kCheckBox), true);
  using Item = ZqTreeWidget::TREEITEM;
  Item* amps = tree->AddItem(nullptr, 0, "Amps", nullptr, 0, 1, nullptr, 0, false);
  Item* clean = tree->AddItem(amps, 0, "Clean", nullptr, 0, 11, nullptr, 0, false);
  Item* drive = tree->AddItem(amps, 0, "Drive", nullptr, 0, 12, nullptr, 0, false);
  tree->AddItem(drive, 0, "Hot", nullptr, 0, 121, nullptr, 0, false);
  tree->AddItem(drive, 0, "Warm", nullptr, 0, 122, nullptr, 0, false);
  Item* cabs = tree->AddItem(nullptr, 0, "Cabs", nullptr, 0, 2, nullptr, 0, false);
  tree->AddItem(cabs, 0, "Open back", nullptr, 0, 21, nullptr, 0, false);
  tree->AddItem(nullptr, 0, "Rooms", nullptr, 0, 3, nullptr, ZqTreeWidget::kItemExpandable, false);
  tree->ExpandItem(amps, false);
  tree->ExpandItem(drive, false);
  tree->SetItemChecked(clean, true, 0, false);
  tree->SetItemChecked(tree->FindItemById(121), true, 0, false);
  tree->SetItemChecked(cabs, true, 0, false);
}

void EditedTree(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(564, 12), 160, "Tree, renaming");
  ZqTreeWidget* tree = NewTree(backdrop, 83, ZqRect::FromSize(564, 40, 160, 8 * kRowHeight + 2));
  tree->SetChevronImage(Art(kTreeChevron));
  tree->SetIconColumn(22, ZqRect(3, 3, 19, 19), nullptr, false);
  using Item = ZqTreeWidget::TREEITEM;
  Item* effects = tree->AddItem(nullptr, 0, "Effects", Art(kFirstIcon + 6), 0, 1, nullptr, 0, false);
  tree->AddItem(effects, 0, "Chorus", Art(kFirstIcon), 0, 11, nullptr, 0, false);
  Item* delay = tree->AddItem(effects, 0, "Delay", Art(kFirstIcon + 1), 0, 12, nullptr, 0, false);
  tree->AddItem(effects, 0, "Reverb", Art(kFirstIcon + 2), 0, 13, nullptr, 0, false);
  Item* presets = tree->AddItem(nullptr, 0, "Presets", Art(kFirstIcon + 7), 0, 2, nullptr, 0, false);
  tree->AddItem(presets, 0, "Studio", Art(kFirstIcon + 3), 0, 21, nullptr, 0, false);
  tree->ExpandItem(effects, false);
  tree->SelectItem(0, tree->FindItemById(13), false, false);
  tree->BeginEditItem(delay);
}

void BuildListsScene(ZqRootWidget* root) {
  ZqPanelWidget* backdrop = ZqGalleryBackdrop(root);
  Rows(backdrop);
  CheckFrames(backdrop);
  CheckedTree(backdrop);
  EditedTree(backdrop);
}

}  // namespace

ZQ_GALLERY_SCENE("lists", 740, 240, BuildListsScene);
