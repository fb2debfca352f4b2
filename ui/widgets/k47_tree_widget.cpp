#include "ui/widgets/k47_tree_widget.h"

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/draw/zq_font.h"

namespace {

constexpr ZqColor kBlack{0, 0, 0, 255};
// The skin's own tree defaults, until its element's properties replace them.
constexpr int32_t kRowHeight = 16;
constexpr int32_t kTextSize = 12;

}  // namespace

K47TreeWidget::K47TreeWidget(int32_t id)
    : ZqTreeWidget(id, ZqRect(), kRowHeight, ZqFont(), kTextSize, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack) {}

void K47TreeWidget::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  pressedSelected_ = nullptr;
  int32_t row = -1;
  int32_t part = kPartNone;
  TREEITEM* item = button == kZqButtonLeft ? HitTest(point, &row, &part) : nullptr;
  if (item) {
    if (IsItemSelected(item)) pressedSelected_ = item;
    // The expander opens and closes its folder on release already.
    if (part != kPartExpander && IsItemExpandable(item)) {
      if (IsItemExpanded(item)) {
        CollapseItem(item);
      } else {
        ExpandItem(item, true);
      }
      InvalidateItem(item);
    }
  }
  ZqTreeWidget::OnMouseDown(point, button, modifiers);
}

void K47TreeWidget::OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) {
  TREEITEM* const pressed = pressedSelected_;
  pressedSelected_ = nullptr;
  // Only a click on what was selected before it: the press that selects an
  // item is answered by the selection's own notification.
  if (pressed && button == kZqButtonLeft) {
    TREEITEM* item = HitTest(point, nullptr, nullptr);
    if (item == pressed && GetRowOfItem(item) >= 0 && IsItemSelected(item)) SendNotification(kClickedSelected, nullptr);
  }
  ZqTreeWidget::OnMouseUp(inside, point, button, modifiers);
}
