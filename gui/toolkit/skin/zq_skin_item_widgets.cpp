// The item widgets in the engine: each is constructed with the element's
// id (list boxes and trees at bounds 0, 0, 1, 1 with the element's default
// colours, font and row height; tables and grids with their own defaults),
// which the element's own properties then replace, items and columns last.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/skin/zq_skin_appliers.h"
#include "gui/toolkit/skin/zq_skin_build.h"
#include "gui/toolkit/skin/zq_skin_construct.h"
#include "gui/toolkit/skin/zq_skin_item_records.h"
#include "gui/widgets/zq_grid_widget.h"
#include "gui/widgets/zq_list_box_widget.h"
#include "gui/widgets/zq_table_content_widget.h"
#include "gui/widgets/zq_table_header_widget.h"
#include "gui/widgets/zq_table_widget.h"
#include "gui/widgets/zq_tree_widget.h"

namespace {

const ZqRect kUnitRect(0, 0, 1, 1);
// The row height and text size equal the itemHeight (16) and font.size (12) that
// ZqSkinItemWidgetAttributes starts with, so a list box or tree whose skin names neither gets the
// same numbers again when its record is applied.
constexpr int32_t kRowHeight = 16;
constexpr int32_t kTextSize = 12;

ZqFont DefaultFont() {
  return ZqFont("Helvetica");
}

}  // namespace

// The non-zero colours are, in order, the record defaults for text, alternate row, selected text,
// selected background and highlight. ZqS_ApplyListBox later passes the record's own values for
// these five through SetColors, so these hold only until the record is applied.
ZqWidget* ZqS_NewListBox(int32_t id) {
  return new ZqListBoxWidget(id, kUnitRect, kRowHeight, DefaultFont(), kTextSize,
                             ZqColor::FromArgb(0xFF000000), ZqColor::FromArgb(0), ZqColor::FromArgb(0),
                             ZqColor::FromArgb(0xFFF0F0F0), ZqColor::FromArgb(0xFFFFFFFF),
                             ZqColor::FromArgb(0xFF000000), ZqColor::FromArgb(0xFFFF0000));
}
ZqWidget* ZqS_NewTree(int32_t id) {
  return new ZqTreeWidget(id, kUnitRect, kRowHeight, DefaultFont(), kTextSize, ZqColor::FromArgb(0xFF000000),
                          ZqColor::FromArgb(0), ZqColor::FromArgb(0), ZqColor::FromArgb(0xFFFFFFFF),
                          ZqColor::FromArgb(0xFF000000), ZqColor::FromArgb(0xFFFF0000));
}
ZqWidget* ZqS_NewTable(int32_t id) {
  return new ZqTableWidget(id);
}
ZqWidget* ZqS_NewGrid(int32_t id) {
  return new ZqGridWidget(id);
}

// ---- The elements' own properties ----

namespace {

// Returns the concrete type so that the New...Record functions can adjust defaults before handing
// the record out as its base. The caller owns the new record.
ZqSkinItemWidgetAttributes* NewItemRecord() {
  return new ZqSkinItemWidgetAttributes();
}

// Id and separator are attributes of the element itself, while label, image and index are child
// elements. Taking the base ZqSkinItem lets list box rows, grid cells and, through ReadTreeItem,
// tree rows share it.
void ReadItem(const ZqSkinReader& element, ZqSkinItem& item) {
  element.Int("id", item.id);
  element.Bool("separator", item.separator);
  element.Child("label").Text(item.label, sizeof item.label);
  element.Child("image").UInt(item.image);
  element.Child("index").UInt(item.index);
}

void ReadTreeItem(const ZqSkinReader& element, ZqSkinTreeItem& item) {
  ReadItem(element, item);
  // ReadItem may just have set this from the attribute; a tree row is never a separator, whatever
  // the skin says.
  item.separator = false;
  std::vector<ZqS_XMLNode*> nodes;
  ZqS_CollectChildren(element.Engine(), element.Node(), "tree_item", nodes);
  // The vector gets its full size before any child is read, so the references handed to the
  // recursive calls stay valid. An item with two nested tree_item elements gets two children, and
  // each of those fills its own vector the same way. The recursion goes as deep as the items are
  // nested.
  item.children.resize(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) ReadTreeItem({element.Engine(), nodes[i]}, item.children[i]);
}

void ReadColumn(const ZqSkinReader& element, ZqSkinTableColumn& column) {
  element.UInt("id", column.id);
  element.UInt("width", column.width);
  ZqS_ReadIcon(element.Child("icon"), column.icon);
  element.Child("label").Text(column.label, sizeof column.label);
  const ZqSkinReader align = element.Child("align");
  align.Keyword("horz", ZqS_HAlignFromString, column.horizontal);
  align.Keyword("vert", ZqS_VAlignFromString, column.vertical);
  const ZqSkinReader offset = element.Child("offset");
  offset.Int("x", column.offsetX);
  offset.Int("y", column.offsetY);
  // The body cells take only a horizontal alignment and an x offset. They are separate from the
  // header's align and offset above: by default the header text is centred while the cells are
  // left-aligned.
  element.Child("content_align").Keyword("horz", ZqS_HAlignFromString, column.contentHorizontal);
  element.Child("content_offset").Int("x", column.contentOffsetX);
}

void ReadHeader(const ZqSkinReader& element, ZqSkinTableHeader& header) {
  // Without a table_header element the header keeps its constructor's defaults: 25 high, white
  // text on black.
  if (!element.Exists()) return;
  element.UInt("height", header.height);
  // The fill is read from the header element itself, not from a child, so its properties stand
  // directly under table_header.
  ZqS_ReadFill(element, header.fill);
  ZqS_ReadFont(element.Child("font"), header.font);
  element.Child("text_color").Color(header.textColor);
  ZqS_ReadState(element.Child("active_state"), header.active);
  ZqS_ReadState(element.Child("hilite_state"), header.hilite);
  element.Child("chevron_pos").Int(header.chevronPos);
  element.Child("chevron_size").Int(header.chevronSize);
  element.Child("chevron_image").UInt(header.chevronImage);
  element.Child("chevron_color").Color(header.chevronColor);
}

// Fills out with one entry for each child element called name, in the order collected; no match
// leaves it empty. New entries start from Item's defaults, but resize does not reset entries
// already there, so out should be empty on entry. readOne must take a reader and an Item
// reference, as ReadItem, ReadTreeItem and ReadColumn do.
template <class Item, class ReadOne>
void ReadRepeated(const ZqSkinReader& element, const char* name, std::vector<Item>& out, ReadOne readOne) {
  std::vector<ZqS_XMLNode*> nodes;
  ZqS_CollectChildren(element.Engine(), element.Node(), name, nodes);
  out.resize(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) readOne({element.Engine(), nodes[i]}, out[i]);
}

ZqColor Argb(uint32_t value) {
  return ZqColor::FromArgb(value);
}

ZqRect IconRect(const ZqSkinIcon& icon) {
  return ZqS_SkinBounds(icon.left, icon.top, icon.width, icon.height);
}

}  // namespace

ZqSkinAttributes* ZqS_NewListBoxRecord() {
  return NewItemRecord();
}

ZqSkinAttributes* ZqS_NewTreeRecord() {
  ZqSkinItemWidgetAttributes* r = NewItemRecord();
  // The tree uses leftMargin as its indent (see ZqS_ApplyTree), so a skin that gives none still
  // indents by 16.
  r->leftMargin = 16;
  return r;
}

// These defaults must be in place before ZqS_ReadItemWidget runs, since reading replaces only what
// the skin gives. White row text, 25-high rows and enabled scrolling are what a bare table element
// ends up with.
ZqSkinAttributes* ZqS_NewTableRecord() {
  ZqSkinItemWidgetAttributes* r = NewItemRecord();
  r->textColor = 0xFFFFFFFFu;
  r->itemHeight = 25;
  r->scrolling.enabled = true;
  return r;
}

ZqSkinAttributes* ZqS_NewGridRecord() {
  ZqSkinItemWidgetAttributes* r = NewItemRecord();
  // For the grid the highlight is white on opaque mid grey, where the shared defaults have red on
  // black.
  r->hiliteColor = 0xFFFFFFFFu;
  r->hiliteBgColor = 0xFF808080u;
  return r;
}

// The record must come from one of the four New...Record functions, because the cast is unchecked,
// and its type must already be set, because the type decides which properties are looked up. A
// property belonging to another element type is passed over and its field keeps the default.
void ZqS_ReadItemWidget(const ZqSkinReader& element, ZqSkinAttributes& record) {
  auto& r = static_cast<ZqSkinItemWidgetAttributes&>(record);
  const ZqWidgetType type = record.type;
  const bool list = type == kZqTypeListBox;
  const bool tree = type == kZqTypeTree;
  const bool table = type == kZqTypeTable;
  const bool grid = type == kZqTypeGrid;
  element.Child("disabled_color").Color(r.disabledColor);
  if (list) element.Child("alt_bg_color").Color(r.altBgColor);
  element.Child("text_color").Color(r.textColor);
  element.Child("selected_text_color").Color(r.selectedTextColor);
  element.Child("selected_bg_color").Color(r.selectedBgColor);
  // A table row's highlight is a text and background pair, so the table skips the single
  // hilite_color. The grid reads both hilite_color and hilite_bg_color.
  if (!table) element.Child("hilite_color").Color(r.hiliteColor);
  if (table) element.Child("hilite_text_color").Color(r.hiliteTextColor);
  if (table || grid) element.Child("hilite_bg_color").Color(r.hiliteBgColor);
  if (table) element.Child("grid_color").Color(r.gridColor);
  ZqS_ReadFont(element.Child("font"), r.font);
  // Grid cells get their height from item_size instead, which is kept in itemHeightGrid.
  if (!grid) element.Child("item_height").UInt(r.itemHeight);
  if (list || tree) {
    element.Child("left_margin").UInt(r.leftMargin);
    element.Child("icon_margin").UInt(r.iconMargin);
    element.Child("use_checkboxes").Bool(r.useCheckboxes);
    element.Child("allow_editing").Bool(r.allowEditing);
  }
  if (list) element.Child("right_margin").UInt(r.rightMargin);
  // A table has no icon of its own here; each of its columns carries one, read by ReadColumn.
  if (!table) {
    element.Child("disabled_opacity").UInt(r.disabledOpacity);
    ZqS_ReadIcon(element.Child("icon"), r.icon);
  }
  if (tree) {
    element.Child("chevron_size").Int(r.chevronSize);
    element.Child("chevron_color").Color(r.chevronColor);
    element.Child("chevron_image").UInt(r.chevronImage);
    element.Child("use_container_icons").Bool(r.useContainerIcons);
  }
  if (grid) {
    // One element gives two values: its content is the placement and its spacing attribute the
    // gap.
    const ZqSkinReader placement = element.Child("icon_placement");
    placement.Int(r.iconPlacement);
    placement.Int("spacing", r.iconSpacing);
    const ZqSkinReader margin = element.Child("margin");
    margin.UInt("h", r.marginH);
    margin.UInt("v", r.marginV);
    const ZqSkinReader size = element.Child("item_size");
    size.UInt("width", r.itemWidth);
    size.UInt("height", r.itemHeightGrid);
    const ZqSkinReader padding = element.Child("padding");
    padding.UInt("h", r.paddingH);
    padding.UInt("v", r.paddingV);
    element.Child("item_corner_radius").UInt(r.itemCornerRadius);
    element.Child("fixed_column_count").UInt(r.fixedColumnCount);
  }
  if (table) ReadHeader(element.Child("table_header"), r.header);
  ZqS_ReadScrolling(element.Child("scrolling"), r.scrolling);
  if (list) ReadRepeated(element, "listbox_item", r.items, ReadItem);
  if (grid) ReadRepeated(element, "grid_item", r.items, ReadItem);
  // Only the top-level items are collected here; ReadTreeItem goes down into their children.
  if (tree) ReadRepeated(element, "tree_item", r.treeItems, ReadTreeItem);
  if (table) ReadRepeated(element, "table_column", r.columns, ReadColumn);
}

void ZqS_ApplyListBox(ZqWidget* widget, const ZqSkinAttributes& record) {
  // The cast yields null for a null widget as well as for one of another class, and then nothing
  // is applied. The record's cast below has no such check, so the record must be an item widget
  // record.
  auto* list = dynamic_cast<ZqListBoxWidget*>(widget);
  if (!list) return;
  const auto& r = static_cast<const ZqSkinItemWidgetAttributes&>(record);
  list->disabledColor = Argb(r.disabledColor);
  list->SetColors(Argb(r.textColor), Argb(r.altBgColor), Argb(r.selectedTextColor), Argb(r.selectedBgColor),
                  Argb(r.hiliteColor));
  list->SetDisabledTextOpacity(ZqS_OpacityClamped(r.disabledOpacity));
  list->SetFont(ZqS_MakeFont(r.font), ZqS_HeldToInt32(r.font.size));
  list->SetItemHeight(ZqS_HeldToInt32(r.itemHeight));
  list->SetMargins(ZqS_HeldToInt32(r.leftMargin), ZqS_HeldToInt32(r.rightMargin));
  list->SetAllowEditing(r.allowEditing);
  list->SetIconColumn(ZqS_HeldToInt32(r.iconMargin), IconRect(r.icon), ZqS_Image(r.icon.image),
                      r.useCheckboxes);
  ZqS_ApplyScrolling(list, r.scrolling);
  // One line of scrolling is one row. This follows ZqS_ApplyScrolling so that the row height is
  // the step that remains, and it asks the list for the height it actually holds rather than using
  // the record's.
  list->SetVLineStep(list->GetItemHeight(), false);
  for (const ZqSkinItem& item : r.items) {
    // Inserting at the current count appends, so rows keep the skin's order. A separator is an
    // ordinary row carrying the kRowSeparator flag.
    list->InsertItem(list->GetItemCount(), item.label, ZqS_Image(item.image), ZqS_HeldToInt32(item.index),
                     item.id, 0, item.separator ? uint32_t{ZqListBoxWidget::kRowSeparator} : 0u);
  }
  // The content size is worked out once, after the last row, instead of once per insertion.
  list->UpdateContentSize(true);
}

void ZqS_AddTreeItem(ZqTreeWidget* tree, ZqTreeWidget::TREEITEM* parent, const ZqSkinTreeItem& item) {
  if (!tree) return;
  ZqTreeWidget::TREEITEM* added = tree->AddItem(parent, 0, item.label, ZqS_Image(item.image),
                                                ZqS_HeldToInt32(item.index), item.id, nullptr, 0, false);
  // Without the new item its children must be skipped too: passing a null parent on would hang
  // them at the root.
  if (!added) return;
  for (const ZqSkinTreeItem& child : item.children) ZqS_AddTreeItem(tree, added, child);
}

void ZqS_ApplyTree(ZqWidget* widget, const ZqSkinAttributes& record) {
  auto* tree = dynamic_cast<ZqTreeWidget*>(widget);
  if (!tree) return;
  const auto& r = static_cast<const ZqSkinItemWidgetAttributes&>(record);
  tree->disabledColor = Argb(r.disabledColor);
  tree->SetColors(Argb(r.textColor), Argb(r.selectedTextColor), Argb(r.selectedBgColor), Argb(r.hiliteColor));
  tree->SetDisabledTextOpacity(ZqS_OpacityClamped(r.disabledOpacity));
  tree->SetFont(ZqS_MakeFont(r.font), ZqS_HeldToInt32(r.font.size));
  tree->SetRowHeight(ZqS_HeldToInt32(r.itemHeight));
  tree->SetIndent(ZqS_HeldToInt32(r.leftMargin));
  tree->SetChevronSize(r.chevronSize);
  tree->SetChevronColor(Argb(r.chevronColor));
  tree->SetChevronImage(ZqS_Image(r.chevronImage));
  tree->SetIconColumn(ZqS_HeldToInt32(r.iconMargin), IconRect(r.icon), ZqS_Image(r.icon.image),
                      r.useCheckboxes);
  tree->SetUseContainerIcons(r.useContainerIcons);
  tree->SetAllowEditing(r.allowEditing);
  ZqS_ApplyScrolling(tree, r.scrolling);
  tree->SetVLineStep(tree->GetRowHeight(), false);
  // A null parent puts each top-level item at the root; the call adds its whole subtree before the
  // next one starts.
  for (const ZqSkinTreeItem& item : r.treeItems) ZqS_AddTreeItem(tree, nullptr, item);
  tree->UpdateLayout(true);
}

void ZqS_AddTableColumn(ZqTableWidget* table, const ZqSkinTableColumn& c) {
  if (!table) return;
  // The header's two alignments are combined into one flag byte, while the body's horizontal
  // alignment is passed on as its plain number.
  const uint8_t headerAlign = ZqS_TextAlignFlags(c.horizontal, c.vertical, false);
  const auto contentAlign = static_cast<uint8_t>(c.contentHorizontal);
  ZqTableHeaderWidget::COLUMN_HEADER* column =
      table->AddColumn(ZqS_HeldToInt32(c.width), contentAlign, c.contentOffsetX, static_cast<int32_t>(c.id),
                       c.label, headerAlign);
  if (!column) return;
  column->SetIcon(ZqS_Image(c.icon.image), c.icon.index, false);
  column->SetIconRect(IconRect(c.icon), c.icon.scaleMode);
  column->Label().SetOffsets(c.offsetX, c.offsetY);
  column->Invalidate();
}

// The settings are split between three objects: the table takes the header and row heights, the
// header its font, fill and chevron, and the content the row font, colours, grid lines and
// scrolling. Columns come last.
void ZqS_ApplyTable(ZqWidget* widget, const ZqSkinAttributes& record) {
  auto* table = dynamic_cast<ZqTableWidget*>(widget);
  if (!table) return;
  const auto& r = static_cast<const ZqSkinItemWidgetAttributes&>(record);
  const ZqSkinTableHeader& h = r.header;
  ZqTableHeaderWidget* header = table->GetHeader();
  ZqTableContentWidget* content = table->GetContent();
  table->disabledColor = Argb(r.disabledColor);
  content->SetGridColor(Argb(r.gridColor));
  table->SetHeaderHeight(ZqS_HeldToInt32(h.height));

  header->SetFont(ZqS_MakeFont(h.font), ZqS_HeldToInt32(h.font.size));
  header->SetFill(ZqS_MakeFill(h.fill), true);
  // Both arrays are indexed alike: normal, active, highlighted. The normal slot of the second
  // holds a default ZqColor, as the header's own background was already set through SetFill.
  const ZqColor text[3] = {Argb(h.textColor), Argb(h.active.fgColor), Argb(h.hilite.fgColor)};
  const ZqColor fill[3] = {ZqColor(), ZqS_StateFillColor(h.active), ZqS_StateFillColor(h.hilite)};
  header->SetChevronColors(text, fill);
  // An image takes the place of the drawn chevron, and chevronSize then has no effect; chevronPos
  // counts in both cases.
  if (ZqImage* chevron = ZqS_Image(h.chevronImage)) {
    header->SetChevronImage(chevron, h.chevronPos);
  } else {
    header->SetChevron(h.chevronSize, h.chevronPos);
  }

  table->SetRowHeight(ZqS_HeldToInt32(r.itemHeight));
  content->SetFont(ZqS_MakeFont(r.font), ZqS_HeldToInt32(r.font.size));
  // Slots are normal, selected, highlighted, and the two arrays must keep the same order. The
  // normal background is a default ZqColor because the record has no colour for it.
  const ZqColor rowText[3] = {Argb(r.textColor), Argb(r.selectedTextColor), Argb(r.hiliteTextColor)};
  const ZqColor rowBack[3] = {ZqColor(), Argb(r.selectedBgColor), Argb(r.hiliteBgColor)};
  content->SetRowColors(rowText, rowBack);
  // The body scrolls; the table never is wrapped itself.
  ZqS_ApplyScrolling(content, r.scrolling);
  for (const ZqSkinTableColumn& column : r.columns) ZqS_AddTableColumn(table, column);
}

void ZqS_ApplyGrid(ZqWidget* widget, const ZqSkinAttributes& record) {
  auto* grid = dynamic_cast<ZqGridWidget*>(widget);
  if (!grid) return;
  const auto& r = static_cast<const ZqSkinItemWidgetAttributes&>(record);
  grid->disabledColor = Argb(r.disabledColor);
  grid->SetColors(Argb(r.textColor), Argb(r.selectedTextColor), Argb(r.selectedBgColor), Argb(r.hiliteColor),
                  Argb(r.hiliteBgColor));
  grid->SetFont(ZqS_MakeFont(r.font), ZqS_HeldToInt32(r.font.size));
  grid->SetItemCornerRadius(ZqS_HeldToInt32(r.itemCornerRadius));
  grid->Refresh();
  grid->SetDisabledTextOpacity(ZqS_OpacityClamped(r.disabledOpacity));
  // Scale mode, placement and spacing are applied only along with an image; a skin that sets
  // icon_placement but no icon image leaves the grid's icon layout untouched.
  if (r.icon.image != 0) {
    grid->SetItemImage(ZqS_Image(r.icon.image));
    grid->SetIconLayout(IconRect(r.icon), r.icon.scaleMode, r.iconPlacement, r.iconSpacing);
    grid->Refresh();
  }
  ZqS_ApplyScrolling(grid, r.scrolling);
  const int32_t marginH = ZqS_HeldToInt32(r.marginH);
  const int32_t marginV = ZqS_HeldToInt32(r.marginV);
  grid->SetMargins(marginH, marginV);
  // The snap origin is the same pair as the margins, so a change to one needs the same change to
  // the other.
  grid->SetSnapOrigin(marginH, marginV);
  grid->UpdateLayout(true);
  const int32_t width = ZqS_HeldToInt32(r.itemWidth);
  const int32_t paddingH = ZqS_HeldToInt32(r.paddingH);
  grid->SetItemSize(ZqPoint(width, ZqS_HeldToInt32(r.itemHeightGrid)));
  grid->SetPadding(paddingH, ZqS_HeldToInt32(r.paddingV));
  // One horizontal step is a cell with its padding on both sides: by default 32 + 2 * 8 = 48. The
  // sum is made in 64 bits and capped, since a width of 2147483647 with padding 8 would overflow
  // int32_t.
  grid->SetHLineStep(
      static_cast<int32_t>(std::min<int64_t>(int64_t{width} + 2 * int64_t{paddingH}, INT32_MAX)), false);
  grid->SetFixedColumnCount(ZqS_HeldToInt32(r.fixedColumnCount));
  // Cell size, padding and column count are laid out before the first item goes in.
  grid->UpdateLayout(true);
  for (const ZqSkinItem& item : r.items) {
    grid->InsertItem(grid->GetItemCount(), item.label, ZqS_Image(item.image), ZqS_HeldToInt32(item.index),
                     item.id);
    // Unlike the list box, the grid updates its layout after every insertion.
    grid->UpdateLayout(false);
  }
}
