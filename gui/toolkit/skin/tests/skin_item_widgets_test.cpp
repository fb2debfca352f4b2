// The list box, tree, table and grid elements: properties, items and
// columns read back from the widget the skin built.
#include <gtest/gtest.h>

#include <string>

#include "gui/toolkit/skin/tests/skin_fixture.h"
#include "gui/widgets/zq_grid_widget.h"
#include "gui/widgets/zq_list_box_widget.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "gui/widgets/zq_table_content_widget.h"
#include "gui/widgets/zq_table_header_widget.h"
#include "gui/widgets/zq_table_widget.h"
#include "gui/widgets/zq_tree_widget.h"

namespace {

// Builds list boxes, trees, tables and grids from skin text and checks that items, columns and
// scroll steps arrive as written. The fixture registers the scroll container creator once the base
// has started graphics, and clears it after the base has deleted the widgets. Build wraps an
// element in the root tag, loads it under the parent and returns null when the widget is of
// another class, so tests check the pointer first.
class SkinItemWidgets : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    ZqScrollContainerWidget::Register();
  }
  void TearDown() override {
    SkinTest::TearDown();
    ZqSetScrollContainerCreator(nullptr);
  }
  template <class T>
  T* Build(const std::string& element) {
    // Not fatal, because the function returns a value; after a failed load the test's own null
    // check can end it.
    EXPECT_EQ(LoadText("<zq>" + element + "</zq>"), 0);
    return dynamic_cast<T*>(first);
  }
};

TEST_F(SkinItemWidgets, ListEntriesKeepOrderSeparatorAndIndex) {
  auto* list = Build<ZqListBoxWidget>(
      "<listbox_widget><item_height>20</item_height>"
      "<listbox_item id='1'><label>Clean</label><index>4</index></listbox_item>"
      "<listbox_item id='2' separator='yes'><label>Crunch</label><index>5</index></listbox_item>"
      "<listbox_item id='3'><index>6</index></listbox_item></listbox_widget>");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetItemHeight(), 20);
  ASSERT_EQ(list->GetItemCount(), 3);
  // The third item has no label and must give an empty string; EXPECT_STREQ would not accept a
  // null pointer in its place.
  const char* labels[] = {"Clean", "Crunch", ""};
  for (int32_t i = 0; i < 3; ++i) {
    const ZqListBoxWidget::LISTBOXITEM* item = list->GetItem(i);
    EXPECT_EQ(item->id, i + 1);
    EXPECT_EQ(item->value, 4 + i);
    EXPECT_STREQ(item->text, labels[i]);
    // The flag belongs to the second item alone and must not spread to its neighbours.
    EXPECT_EQ((item->flags & ZqListBoxWidget::kRowSeparator) != 0, i == 1) << i;
  }
}

TEST_F(SkinItemWidgets, ScrollingListStepsByRowAndSizesItsContent) {
  auto* list = Build<ZqListBoxWidget>(
      "<listbox_widget width='100' "
      "height='40'><item_height>18</item_height><scrolling><enabled>yes</enabled></scrolling>"
      "<listbox_item/><listbox_item/><listbox_item/><listbox_item/></listbox_widget>");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->IsScrollable());
  EXPECT_EQ(list->GetVLineStep(), 18);
  // Without a scroll size the content is as high as its rows, 4 x 18 = 72, although the widget is
  // 40 high. The line step above is one row.
  EXPECT_EQ(list->GetBounds().Height(), 4 * 18);
}

TEST_F(SkinItemWidgets, TreeItemsNestInDocumentOrder) {
  auto* tree = Build<ZqTreeWidget>(
      "<tree_widget><tree_item id='10'><label>Amps</label>"
      "<tree_item id='11'><label>Clean</label></tree_item>"
      "<tree_item id='12'><label>Lead</label><index>2</index></tree_item></tree_item></tree_widget>");
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->GetTopLevelCount(), 1);
  EXPECT_EQ(tree->GetItemCount(), 3);
  // The tree keeps a root item of its own above the skin's items. Amps is its first child, and the
  // counts of 1 and 3 leave that root out.
  ZqTreeWidget::TREEITEM* root = tree->GetRootItem()->children[0];
  EXPECT_EQ(root->id, 10);
  ASSERT_EQ(root->children.Count(), 2);
  EXPECT_STREQ(root->children[0]->text, "Clean");
  EXPECT_STREQ(root->children[1]->text, "Lead");
  EXPECT_EQ(root->children[1]->value, 2);
  // The link back to the parent has to match the nesting, not just the order of the children.
  EXPECT_EQ(root->children[1]->parent, root);
}

TEST_F(SkinItemWidgets, TableHeaderWithoutChevronImageDrawsTheTriangle) {
  auto* table = Build<ZqTableWidget>(
      "<table_widget><table_header height='20'/>"
      "<table_column id='1' width='60'><label>Name</label></table_column>"
      "<table_column id='2' width='40'><label>Gain</label><align horz='right' vert='top'/>"
      "<content_align horz='right'/><content_offset x='3'/></table_column></table_widget>");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetHeaderHeight(), 20);
  ZqTableHeaderWidget* header = table->GetHeader();
  ASSERT_EQ(header->GetColumnCount(), 2);
  // No picture is given for the chevron, so both columns must fall back to the same drawn size and
  // offset.
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(header->GetColumn(i)->GetChevronSize(), 5) << i;
    EXPECT_EQ(header->GetColumn(i)->GetChevronOffset(), 8) << i;
    EXPECT_FALSE(header->GetColumn(i)->UsesChevronImage()) << i;
  }
  EXPECT_EQ(header->GetColumnId(1), 2);
  EXPECT_STREQ(header->GetColumn(1)->Label().GetText(), "Gain");
  // Right and top give 0x02; the first column names no alignment and keeps 0x11.
  EXPECT_EQ(header->GetColumn(1)->Label().GetAlignment(), 0x02);
  EXPECT_EQ(header->GetColumn(0)->Label().GetAlignment(), 0x11);
  ASSERT_EQ(table->GetContent()->GetColumnCount(), 2);
  EXPECT_EQ(table->GetContent()->GetColumn(1)->width, 40);
  // The low digit is the horizontal part, and the skin sets just that for the content, so the rest
  // is masked off.
  EXPECT_EQ(table->GetContent()->GetColumn(1)->alignment & 0x0F, 2);
  EXPECT_EQ(table->GetContent()->GetColumn(1)->textOffsetX, 3);
}

TEST_F(SkinItemWidgets, TableScrollingConfiguresTheBodyNotTheTable) {
  auto* table = Build<ZqTableWidget>(
      "<table_widget width='200' height='100'><item_height>30</item_height>"
      "<scrolling><enabled>yes</enabled><vscroll_step element='12'/></scrolling></table_widget>");
  ASSERT_NE(table, nullptr);
  // The table must not be wrapped itself: its body is what scrolls, and the header is a widget
  // apart from it.
  EXPECT_EQ(table->GetScrollContainer(), nullptr);
  ZqTableContentWidget* content = table->GetContent();
  ASSERT_TRUE(content->IsScrollable());
  EXPECT_EQ(content->GetRowHeight(), 30);
  // The step written in the skin wins over the row height of 30.
  EXPECT_EQ(content->GetVLineStep(), 12);
}

TEST_F(SkinItemWidgets, GridLineStepIsItemWidthPlusBothPaddings) {
  auto* grid = Build<ZqGridWidget>(
      "<grid_widget><scrolling><enabled>yes</enabled></scrolling><item_size width='40' height='30'/><padding "
      "h='5' v='2'/>"
      "<grid_item id='7'><label>Room</label><index>1</index></grid_item><grid_item id='8'/></grid_widget>");
  ASSERT_NE(grid, nullptr);
  // 40 + 5 + 5 = 50. The scrolling element stands before the size and padding in the text, so the
  // step must not depend on their order.
  EXPECT_EQ(grid->GetHLineStep(), 50);
  ASSERT_EQ(grid->GetItemCount(), 2);
  EXPECT_EQ(grid->FindItemIndexById(8), 1);
  // The item's own rectangle leaves the padding out.
  EXPECT_EQ(grid->GetItemRect(0).Width(), 40);
}

}  // namespace
