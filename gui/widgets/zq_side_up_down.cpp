/*
 * Adds, places and makes room for the up-down beside an owner's text. Adding sets its id and
 * clears its focus flag before it joins the owner. Placing sets its margins and lays the owner
 * out, and the cut reads the bounds that layout left, so it belongs after placing.
 */
#include "gui/widgets/zq_side_up_down.h"

#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/zq_up_down_widget.h"

ZqUpDownWidget* ZqAddSideUpDown(ZqWidget* owner, ZqUpDownWidget* upDown) {
  upDown->SetId(kZqSideUpDownId);
  upDown->SetFlags(kZqFlagFocusable, false, true);
  owner->AddChild(upDown, false);
  return upDown;
}

void ZqPlaceSideUpDown(ZqWidget* owner, ZqUpDownWidget* upDown, bool onLeft) {
  const int32_t f = owner->HasBorder() && !upDown->HasBorder() ? 1 : 0;
  upDown->SetLayoutValue(ZqLayout::kTopMargin, f, false);
  upDown->SetLayoutValue(ZqLayout::kBottomMargin, f, false);
  // Each margin applies at once: the far side is let go first, or the two
  // together would stretch the up-down across the owner.
  const ZqLayout::Index near = onLeft ? ZqLayout::kLeftMargin : ZqLayout::kRightMargin;
  const ZqLayout::Index far = onLeft ? ZqLayout::kRightMargin : ZqLayout::kLeftMargin;
  upDown->SetLayoutValue(far, -1, false);
  upDown->SetLayoutValue(near, f, false);
  owner->LayoutChildren(false);
}

ZqRect ZqBesideSideUpDown(const ZqRect& content, const ZqUpDownWidget* upDown, bool onLeft) {
  ZqRect cut = content;
  // A null or hidden up-down leaves the content uncut. On the right, content from 0 to 100 and an
  // up-down starting at 80 give 0 to 80.
  if (upDown && upDown->IsVisibleInTree(false)) {
    const ZqRect child = upDown->GetBounds();
    if (onLeft) {
      cut.left = child.right;
    } else {
      cut.right = child.left;
    }
  }
  cut.Set(cut.left, cut.top, cut.right, cut.bottom);
  return cut;
}
