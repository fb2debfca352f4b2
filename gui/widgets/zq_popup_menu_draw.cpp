// The popup menu's rows: hilite, icon, text, shortcut, check mark, submenu
// chevron and separator.
#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/qv_utf8.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_fit_rect.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/widgets/zq_draw_arrow.h"
#include "gui/widgets/zq_popup_menu_widget.h"

// The check column stays reserved for the whole menu, not per row, so that the texts line up
// whether or not their own row is checked.
int32_t ZqPopupMenuWidget::LeftEdge() const { return hasChecks_ || !collapseColumns_ ? checkColumnWidth_ : 0; }

int32_t ZqPopupMenuWidget::RightEdge() const {
  const int32_t w = GetBounds().Width();
  return hasSubmenus_ || !collapseColumns_ ? w - submenuColumnWidth_ : w;
}

void ZqPopupMenuWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  DrawBackground(context, false, clip);
  for (int32_t i = 0; i < items_.Count(); ++i) {
    // Rows outside the clip are skipped, so a long scrolled menu costs little to redraw.
    if (GetItemRect(i).Intersects(clip)) DrawRow(context, i);
  }
  if (!GetScrollContainer()) DrawBorder(context);
}

void ZqPopupMenuWidget::DrawRow(ZqDrawContext& context, int32_t row) {
  MENUITEM* item = items_[row];
  const int32_t H = itemHeight_;
  const ZqPoint origin = context.GetOrigin();
  // From here on the row draws as if its top were at 0. The origin is put back at the end, so an
  // early return in between would shift the rows that follow.
  context.Translate(ZqPoint(0, row * H));
  const ZqRect rowRect(0, 0, GetBounds().Width(), H);
  const bool hilited = row == hiliteIndex_;
  const ZqColor color = hilited ? hiliteTextColor_ : textColor_;
  const int32_t left = LeftEdge();
  const int32_t right = RightEdge();
  // A custom icon rectangle is relative to the end of the check column, hence the shift by left.
  const ZqRect iconBox = !iconRect_.IsEmpty() ? ZqRect(iconRect_.left + left, iconRect_.top, iconRect_.right + left,
                                                         iconRect_.bottom)
                                              : ZqRect(left, 0, left + iconColumnWidth_, H);
  // One text item serves all rows, so colour and text are set anew for each, and a custom drawer
  // finds them already in place.
  textItem_.SetColor(color, false);
  textItem_.SetText(item->text, false);
  const DrawRecord record{&context, row, item, &textItem_, rowRect, hilited, left, right, iconBox};
  // A drawer that returns true replaces the entire row, hilite and separator included. With false
  // the standard drawing follows, on top of whatever the drawer has painted.
  if (!itemDrawer_ || !itemDrawer_->Draw(*this, record)) {
    if (hilited) context.FillRect(rowRect, hiliteBackColor_);
    ZqImage* icon = item->icon ? item->icon : defaultIcon_;
    if (iconColumnWidth_ != 0 && icon) {
      context.DrawImage(icon, ZqFitRectToSize(iconBox, icon->FrameSize()), item->iconFrame, 1.0f);
    }
    // Starts after the icon column even when this item has no icon, which keeps the texts aligned.
    const ZqRect textRect(left + iconColumnWidth_, 0, right, H);
    textItem_.Draw(context, textRect, !(item->flags & kItemDisabled));
    // The shortcut shares the text's rectangle at its right end, so it is left out when the text
    // is centred or right-aligned.
    if ((textItem_.GetAlignment() & kZqTextHorizontalMask) == kZqTextLeft && item->shortcut[0] != 0) {
      DrawShortcut(context, *item, textRect, color);
    }
    if ((item->flags & kItemChecked) && checkColumnWidth_ != 0) {
      const ZqRect column(0, 0, checkColumnWidth_, H);
      if (checkImage_) {
        const ZqPoint size = checkImage_->FrameSize();
        // An image with two or more frames supplies its second one for the hilited row.
        const int32_t frame = checkImage_->FrameCount() >= 2 && hilited ? 1 : 0;
        context.DrawImageAt(checkImage_, ZqPoint((column.Width() - size.x) / 2, (H - size.y) / 2), frame, 1.0f);
      } else {
        // With a column of 16 and a height of 21 the dot is min(9, 7) = 7 pixels wide and starts
        // at x = 4, y = 7.
        const int32_t d = std::min(checkColumnWidth_ / 2 + 1, H / 3);
        context.FillEllipse(ZqRect::FromSize((checkColumnWidth_ - d) / 2, (H - d) / 2, d, d), color);
      }
    }
    if (item->submenu && submenuColumnWidth_ != 0) {
      const int32_t w = rowRect.Width();
      if (submenuImage_) {
        const ZqPoint size = submenuImage_->FrameSize();
        const int32_t frame = submenuImage_->FrameCount() >= 2 && hilited ? 1 : 0;
        context.DrawImageAt(submenuImage_,
                            ZqPoint(w - submenuColumnWidth_ + (submenuColumnWidth_ - size.x) / 2, (H - size.y) / 2),
                            frame, 1.0f);
      } else {
        ZqDrawArrow(context, ZqPoint(w - submenuColumnWidth_ / 2, H / 2), kZqArrowRight, H / 5 + 1, color);
      }
    }
    if (item->flags & kItemSeparator) {
      // Uses the normal text colour even on a hilited row, at a third of its opacity: alpha 255
      // becomes 85.
      ZqColor line = textColor_;
      line.a = static_cast<uint8_t>(line.a / 3);
      context.DrawLine(ZqPoint(left - 1, H - 1), ZqPoint(right + 1, H - 1), line, 0);
    }
  }
  context.SetOrigin(origin);
}

void ZqPopupMenuWidget::DrawShortcut(ZqDrawContext& context, const MENUITEM& item, const ZqRect& textRect,
                                     ZqColor color) {
  const char* label = item.shortcut;
  const char* tab = std::strchr(label, '\t');
  // The tab splits modifiers from key; a label without one draws nothing.
  if (!tab) return;
  // Two sizes smaller than the item's text, so 12 becomes 10, but sizes of 7 and below are kept.
  ZqTextItem text(nullptr, "", textItem_.GetFont(), textItem_.GetTextSize() > 7 ? textItem_.GetTextSize() - 2
                                                                                   : textItem_.GetTextSize(),
                  color, kZqTextRight | kZqTextMiddle);
  const char* after = tab + 1;
  // A single-character key gets a column of its own, so that keys stand under each other from row
  // to row while the modifiers end just before them. Counting characters instead of bytes lets a
  // non-ASCII key qualify.
  if (QvUtf8CharCount(after) == 1) {
    // The font has to be set first, as the measurement below depends on it.
    context.SetFont(text.GetFont(), text.GetTextSize());
    const int32_t keyWidth = context.MeasureText("M", 1) + 3;
    const ZqRect keyColumn(textRect.right - keyWidth, textRect.top, textRect.right, textRect.bottom);
    text.SetAlignment(kZqTextLeft | kZqTextMiddle, false);
    text.SetText(after, false);
    text.Draw(context, keyColumn, true);
    const std::string before(label, static_cast<size_t>(tab - label));
    text.SetAlignment(kZqTextRight | kZqTextMiddle, false);
    text.SetText(before.c_str(), false);
    text.Draw(context, ZqRect(textRect.left, textRect.top, keyColumn.left, textRect.bottom), true);
    return;
  }
  std::string whole(label);
  // A longer key name, such as one of several letters, is drawn in one piece with a space where
  // the tab was.
  whole[static_cast<size_t>(tab - label)] = ' ';
  text.SetText(whole.c_str(), false);
  text.SetOffsets(-3, 0);
  text.Draw(context, textRect, true);
}
