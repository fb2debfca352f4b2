/*
 * Sorts a template's class name and style into a control kind, and works out from a control's
 * fields where its parts lie: rows, trackbar channel and thumb, tabs, drop list. Nothing is
 * cached, so a changed rectangle, line height or position shows in the next call. The mouse code
 * hit-tests against the same rectangles, and PositionAt is the way back from a pixel to the
 * position that ThumbRect places.
 */
#include "app/dialogs/dialog_control.h"

#include <strings.h>

#include <algorithm>

#include "app/dialogs/dialog_styles.h"

namespace {

// Odd, so the thumb has a middle pixel with 5 more on either side.
constexpr int32_t kThumbWidth = 11;
constexpr int32_t kTabPadding = 12;

bool Is(const char* a, const char* b) {
  return strcasecmp(a, b) == 0;
}

}  // namespace

// The button kinds share one class name and differ in the type bits of the style; a type not
// listed counts as a push button. A null name gives kQvDlgUnknown.
QvDlgControlKind QvDlgKindOf(const char* className, uint32_t style) {
  if (!className) return kQvDlgUnknown;
  if (Is(className, "Button")) {
    switch (style & kQvBsTypeMask) {
      case kQvBsCheckBox:
      case kQvBsAutoCheckBox:
      case kQvBs3State:
      case kQvBsAuto3State:
        return kQvDlgCheckBox;
      case kQvBsRadioButton:
      case kQvBsAutoRadioButton:
        return kQvDlgRadioButton;
      case kQvBsGroupBox:
        return kQvDlgGroupBox;
      default:
        return kQvDlgPushButton;
    }
  }
  if (Is(className, "Static")) return kQvDlgStatic;
  if (Is(className, "Edit")) return kQvDlgEdit;
  if (Is(className, "ComboBox")) return kQvDlgComboBox;
  if (Is(className, "ListBox")) return kQvDlgListBox;
  if (Is(className, "SysListView32")) return kQvDlgListView;
  if (Is(className, "SysTabControl32")) return kQvDlgTab;
  if (Is(className, "msctls_trackbar32")) return kQvDlgTrackbar;
  if (Is(className, "msctls_progress32")) return kQvDlgProgress;
  if (Is(className, "msctls_updown32")) return kQvDlgUpDown;
  return kQvDlgUnknown;
}

bool QvDlgControl::TakesFocus() const {
  switch (kind) {
    case kQvDlgPushButton:
    case kQvDlgCheckBox:
    case kQvDlgRadioButton:
    case kQvDlgEdit:
    case kQvDlgComboBox:
    case kQvDlgListBox:
    case kQvDlgListView:
    case kQvDlgTab:
    case kQvDlgTrackbar:
      return true;
    default:
      return false;
  }
}

bool QvDlgControl::TakesTab() const {
  return visible && enabled && (style & kQvWsTabStop) && TakesFocus();
}

// Reads the type bits without looking at the kind, so callers test the kind first, as Click does.
bool QvDlgControl::IsAutomatic() const {
  const uint32_t type = style & kQvBsTypeMask;
  return type == kQvBsAutoCheckBox || type == kQvBsAuto3State || type == kQvBsAutoRadioButton;
}

int32_t QvDlgControl::RowHeight() const {
  return lineHeight + 4;
}

int32_t QvDlgControl::HeaderHeight() const {
  return kind == kQvDlgListView && !columns.empty() ? lineHeight + 6 : 0;
}

ZqRect QvDlgControl::RowsRect() const {
  ZqRect r = rect;
  r.Inset(1, 1);
  r.top += HeaderHeight();
  return r;
}

// At least 1, even in a control too low for a row, so that scrolling to a row by row - shown + 1
// cannot pass it.
int32_t QvDlgControl::VisibleRows() const {
  return std::max(RowsRect().Height() / RowHeight(), 1);
}

// Half a thumb shorter at both ends, so the thumb stays inside the control at the limits: from 0
// to 100 pixels the channel is 5 to 95 and the thumb at the maximum covers 89 to 100.
ZqRect QvDlgControl::ChannelRect() const {
  if (style & kQvTbsVert) {
    const int32_t x = rect.left + rect.Width() / 2;
    return ZqRect(x - 2, rect.top + kThumbWidth / 2, x + 2, rect.bottom - kThumbWidth / 2);
  }
  const int32_t y = rect.top + rect.Height() / 2;
  return ZqRect(rect.left + kThumbWidth / 2, y - 2, rect.right - kThumbWidth / 2, y + 2);
}

ZqRect QvDlgControl::ThumbRect() const {
  const ZqRect channel = ChannelRect();
  const bool vertical = (style & kQvTbsVert) != 0;
  const int32_t span = std::max(vertical ? channel.Height() : channel.Width(), 1);
  const int32_t range = maximum - minimum;
  // An empty range puts the thumb at the start instead of dividing by zero. With a span of 101
  // pixels, position 50 of 0 to 100 lies 50 * 100 / 100 = 50 pixels in.
  const int32_t offset =
      range > 0
          ? static_cast<int32_t>(static_cast<int64_t>(std::clamp(position, minimum, maximum) - minimum) *
                                 (span - 1) / range)
          : 0;
  if (vertical) {
    const int32_t y = channel.top + offset;
    return ZqRect(rect.left + 2, y - kThumbWidth / 2, rect.right - 2, y + kThumbWidth / 2 + 1);
  }
  const int32_t x = channel.left + offset;
  return ZqRect(x - kThumbWidth / 2, rect.top + 2, x + kThumbWidth / 2 + 1, rect.bottom - 2);
}

int32_t QvDlgControl::PositionAt(int32_t pixel) const {
  const ZqRect channel = ChannelRect();
  const bool vertical = (style & kQvTbsVert) != 0;
  const int32_t span = std::max((vertical ? channel.Height() : channel.Width()) - 1, 1);
  const int32_t from = vertical ? channel.top : channel.left;
  const int32_t range = maximum - minimum;
  // Adding span before dividing by twice the span rounds to the nearest position: 26 pixels into a
  // span of 100 with a range of 10 give (520 + 100) / 200 = 3. Pixels beyond the channel are
  // clamped below.
  const int64_t scaled = (static_cast<int64_t>(pixel - from) * range * 2 + span) / (span * 2);
  return std::clamp(static_cast<int32_t>(minimum + scaled), minimum, maximum);
}

std::vector<ZqRect> QvDlgControl::TabRects() const {
  std::vector<ZqRect> out;
  int32_t x = rect.left + 2;
  for (const std::string& tab : tabs) {
    // An estimate from the byte count and the mean width: 7 bytes at 6 pixels give 42 + 12 = 54.
    const int32_t width = static_cast<int32_t>(tab.size()) * charWidth + kTabPadding;
    out.emplace_back(x, rect.top, x + width, rect.top + lineHeight + 8);
    x += width;
  }
  return out;
}

ZqRect QvDlgControl::TabDisplayRect() const {
  // The lineHeight + 8 is the tab height of TabRects; the two must change together.
  return ZqRect(rect.left + 4, rect.top + lineHeight + 8 + 4, rect.right - 4, rect.bottom - 4);
}

ZqRect QvDlgControl::DropRect() const {
  const int32_t rowsShown = static_cast<int32_t>(std::max<size_t>(items.size(), 1));
  // As high as the items need plus 2 pixels, but no higher than the template allows. With 17 pixel
  // rows and a dropHeight of 60, three items take 53 and ten take 60. An empty list still shows
  // one row.
  const int32_t height = std::min(std::max(dropHeight, RowHeight()), rowsShown * RowHeight() + 2);
  return ZqRect(rect.left, rect.bottom, rect.right, rect.bottom + height);
}
