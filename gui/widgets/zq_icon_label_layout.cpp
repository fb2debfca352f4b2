/*
 * Computes where an icon and its label sit relative to each other from their sizes alone: both
 * boxes start at the origin, then the placement moves one or both and picks the label's alignment.
 */
#include "gui/widgets/zq_icon_label_layout.h"

#include "gui/widgets/zq_text_item.h"

ZqIconLabelBoxes ZqArrangeIconAndLabel(int32_t placement, int32_t gap, ZqPoint iconSize, ZqPoint labelSize,
                                       int32_t descent, uint8_t labelAlignment) {
  const int32_t iw = iconSize.x;
  const int32_t ih = iconSize.y;
  const int32_t tw = labelSize.x;
  const int32_t th = labelSize.y;
  const uint8_t multiLine = labelAlignment & kZqTextMultiLine;
  ZqIconLabelBoxes boxes;
  boxes.icon = ZqRect(0, 0, iw, ih);
  boxes.label = ZqRect(0, 0, tw, th);
  boxes.labelAlignment = labelAlignment;
  switch (placement) {
    case 4:
    case -1: {
      // Centres the label's height, less its descent, on the icon: ih 32, th 16 and descent 4 give
      // top 10, and the 3 pixels added at both ends make the label box run from 7 to 29.
      const int32_t top = ih / 2 - (th - descent) / 2;
      boxes.label = ZqRect(iw + gap, top - 3, iw + gap + tw, top + th + 3);
      boxes.labelAlignment = multiLine | kZqTextLeft | kZqTextMiddle;
      break;
    }
    case 2: {
      const int32_t top = (th - descent) / 2 - ih / 2;
      boxes.label = ZqRect(0, -3, tw, th + 3);
      boxes.icon = ZqRect(tw + gap, top, tw + gap + iw, top + ih);
      boxes.labelAlignment = multiLine | kZqTextRight | kZqTextMiddle;
      break;
    }
    case 3: {
      const int32_t left = tw / 2 - iw / 2;
      boxes.label = ZqRect(0, -3, tw, th);
      boxes.icon = ZqRect(left, th + gap, left + iw, th + gap + ih);
      boxes.labelAlignment = multiLine | kZqTextCenter | kZqTextBottom;
      break;
    }
    case 1: {
      const int32_t left = iw / 2 - tw / 2;
      boxes.label = ZqRect(left, ih + gap, left + tw, ih + gap + th + 3);
      boxes.labelAlignment = multiLine | kZqTextCenter | kZqTextTop;
      break;
    }
    // Placement 0, like a value not listed, leaves both boxes at the origin and the caller's
    // alignment unchanged.
    default:
      break;
  }
  return boxes;
}
