// The records of the item elements (list box, tree, table, grid) with the
// items and columns written in the skin.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit/skin/zq_skin_attributes.h"
#include "gui/toolkit/skin/zq_skin_groups.h"
#include "gui/widgets/zq_tree_widget.h"

class ZqTableWidget;

// "listbox_item", "grid_item" and "tree_item" (the tree's with children).
struct ZqSkinItem {
  int32_t id = 0;
  bool separator = false;
  char label[kZqSkinFileSize] = {};
  uint32_t image = 0;
  uint32_t index = 0;
};
typedef ZqSkinItem ZqSkinListItem;
typedef ZqSkinItem ZqSkinGridItem;

struct ZqSkinTreeItem : ZqSkinItem {
  std::vector<ZqSkinTreeItem> children;
};

// "table_column".
struct ZqSkinTableColumn {
  uint32_t id = 0;
  uint32_t width = 100;
  ZqSkinIcon icon;
  char label[kZqSkinLabelSize] = {};
  int32_t horizontal = 1;  // centre
  int32_t vertical = 1;    // middle
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  int32_t contentHorizontal = 0;  // left
  int32_t contentOffsetX = 0;
};

// "table_header".
struct ZqSkinTableHeader {
  ZqSkinTableHeader() {
    fill.color = 0xFF000000u;
    active = hilite = ZqSkinArrowButtons::Zeroed();
  }
  uint32_t height = 25;
  ZqSkinFill fill;
  ZqSkinFont font;
  uint32_t textColor = 0xFFFFFFFFu;
  ZqSkinState active;
  ZqSkinState hilite;
  int32_t chevronPos = 8;
  int32_t chevronSize = 5;
  uint32_t chevronImage = 0;
  uint32_t chevronColor = 0xFFFFFFFFu;  // read; no table operation takes it
};

// The four item elements share one layout; each reads only its own
// properties, starting from its type's defaults.
struct ZqSkinItemWidgetAttributes : ZqSkinAttributes {
  ZqSkinAttributes* Clone() const override { return new ZqSkinItemWidgetAttributes(*this); }
  uint32_t disabledColor = 0x40808080u;
  uint32_t altBgColor = 0xFFF0F0F0u;
  uint32_t textColor = 0xFF000000u;
  uint32_t selectedTextColor = 0xFFFFFFFFu;
  uint32_t selectedBgColor = 0xFF000000u;
  uint32_t hiliteColor = 0xFFFF0000u;
  uint32_t hiliteTextColor = 0xFFFFFFFFu;
  uint32_t hiliteBgColor = 0xFF000000u;
  uint32_t gridColor = 0;
  ZqSkinFont font;
  uint32_t itemHeight = 16;
  uint32_t leftMargin = 0;
  uint32_t rightMargin = 0;
  uint32_t disabledOpacity = 85;
  uint32_t iconMargin = 0;
  ZqSkinIcon icon;
  int32_t iconPlacement = -1;
  int32_t iconSpacing = 4;
  int32_t chevronSize = 0;
  uint32_t chevronColor = 0;
  uint32_t chevronImage = 0;
  bool useCheckboxes = false;
  bool useContainerIcons = false;
  bool allowEditing = true;
  uint32_t marginH = 0;
  uint32_t marginV = 0;
  uint32_t itemWidth = 32;
  uint32_t itemHeightGrid = 32;
  uint32_t paddingH = 8;
  uint32_t paddingV = 8;
  uint32_t itemCornerRadius = 0;
  uint32_t fixedColumnCount = 0;
  ZqSkinTableHeader header;
  ZqSkinScrolling scrolling;
  std::vector<ZqSkinItem> items;  // list box and grid
  std::vector<ZqSkinTreeItem> treeItems;
  std::vector<ZqSkinTableColumn> columns;
};

ZqSkinAttributes* ZqS_NewListBoxRecord();
ZqSkinAttributes* ZqS_NewTreeRecord();
ZqSkinAttributes* ZqS_NewTableRecord();
ZqSkinAttributes* ZqS_NewGridRecord();

void ZqS_ReadItemWidget(const ZqSkinReader& element, ZqSkinAttributes& record);
void ZqS_ApplyListBox(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ApplyTree(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ApplyTable(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ApplyGrid(ZqWidget* widget, const ZqSkinAttributes& record);

// item under parent (null: the root), then its children in document order.
void ZqS_AddTreeItem(ZqTreeWidget* tree, ZqTreeWidget::TREEITEM* parent, const ZqSkinTreeItem& item);
// A column's header and body column; its icon and text offset on the header.
void ZqS_AddTableColumn(ZqTableWidget* table, const ZqSkinTableColumn& column);
