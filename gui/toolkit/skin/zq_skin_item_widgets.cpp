// The item widgets' place in the engine: each is constructed with the
// element's id (list boxes and trees at bounds 0, 0, 1, 1 with the
// element's default colours, font and row height; tables and grids with
// their own defaults), which the element's own properties then replace.
#include "gui/toolkit/skin/zq_skin_construct.h"
#include "gui/widgets/zq_grid_widget.h"
#include "gui/widgets/zq_list_box_widget.h"
#include "gui/widgets/zq_table_widget.h"
#include "gui/widgets/zq_tree_widget.h"

namespace {

const ZqRect kUnitRect(0, 0, 1, 1);
constexpr int32_t kRowHeight = 16;
constexpr int32_t kTextSize = 12;

ZqFont DefaultFont() { return ZqFont("Helvetica"); }

}  // namespace

ZqWidget* ZqS_NewListBox(int32_t id) {
  return new ZqListBoxWidget(id, kUnitRect, kRowHeight, DefaultFont(), kTextSize, ZqColor::FromArgb(0xFF000000),
                             ZqColor::FromArgb(0), ZqColor::FromArgb(0), ZqColor::FromArgb(0xFFF0F0F0),
                             ZqColor::FromArgb(0xFFFFFFFF), ZqColor::FromArgb(0xFF000000),
                             ZqColor::FromArgb(0xFFFF0000));
}
ZqWidget* ZqS_NewTree(int32_t id) {
  return new ZqTreeWidget(id, kUnitRect, kRowHeight, DefaultFont(), kTextSize, ZqColor::FromArgb(0xFF000000),
                          ZqColor::FromArgb(0), ZqColor::FromArgb(0), ZqColor::FromArgb(0xFFFFFFFF),
                          ZqColor::FromArgb(0xFF000000), ZqColor::FromArgb(0xFFFF0000));
}
ZqWidget* ZqS_NewTable(int32_t id) { return new ZqTableWidget(id); }
ZqWidget* ZqS_NewGrid(int32_t id) { return new ZqGridWidget(id); }
