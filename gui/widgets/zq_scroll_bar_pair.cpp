/*
 * Derives one margin per bar from the borders and writes it to that bar's outer edges, reading the
 * vertical bar's bounds as they stand at the call.
 */
#include "gui/widgets/zq_scroll_bar_pair.h"

#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/widgets/zq_scroll_widget.h"

void ZqPlaceBarPair(ZqScrollWidget* horizontal, ZqScrollWidget* vertical, bool border, int32_t borderWidth,
                    int32_t width) {
  const int32_t vm = border && !vertical->HasBorder() ? borderWidth : 0;
  const int32_t hm = border && !horizontal->HasBorder() ? borderWidth : 0;
  vertical->SetLayoutValue(ZqLayout::kTopMargin, vm, false);
  vertical->SetLayoutValue(ZqLayout::kBottomMargin, vm, false);
  vertical->SetLayoutValue(ZqLayout::kRightMargin, vm, false);
  horizontal->SetLayoutValue(ZqLayout::kLeftMargin, hm, false);
  horizontal->SetLayoutValue(ZqLayout::kBottomMargin, hm, false);
  // In a scroller 200 wide, a visible vertical bar starting at 184 gives a right margin of 16.
  horizontal->SetLayoutValue(ZqLayout::kRightMargin,
                             vertical->IsVisibleInTree(false) ? width - vertical->GetBounds().left : hm, false);
}
