// The item widgets' place in the engine, each constructed at bounds 0, 0,
// 1, 1 with the element's id and the element's default colours, font and
// row height, which the element's own properties then replace. The table
// and grid widget classes come into the toolkit on their own; until they
// are wired in here those elements are built only when the delegate
// supplies the widget, and are skipped (with their child elements)
// otherwise, as a custom widget is.
#include "gui/toolkit/skin/zq_skin_construct.h"
#include "gui/widgets/zq_list_box_widget.h"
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
ZqWidget* ZqS_NewTable(int32_t) {
  return nullptr;
}
ZqWidget* ZqS_NewGrid(int32_t) {
  return nullptr;
}
