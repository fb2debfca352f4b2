/*
 * Gives a widget the properties that all skin elements share. ZqS_BuildWidget calls
 * ZqS_ApplyCommonAttributes before the element's own applier, so the latter can override what is
 * set here. ZqS_SkinBounds also serves the icon rectangles of buttons and menus.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/skin/zq_skin_build.h"

namespace {

constexpr uint32_t kMaxSize = 32767;

// The sum is made in 64 bits because an origin near the int32 limit would overflow. Origin 10 with
// size 40000 gives 10 + 32767 = 32777; origin 2147483000 with size 1000 is held at 2147483647. No
// lower limit is needed, as the size is never negative.
int32_t FarEdge(int32_t origin, uint32_t size) {
  const int64_t edge = static_cast<int64_t>(origin) + std::min(size, kMaxSize);
  return static_cast<int32_t>(std::min<int64_t>(edge, std::numeric_limits<int32_t>::max()));
}

}  // namespace

ZqRect ZqS_SkinBounds(int32_t left, int32_t top, uint32_t width, uint32_t height) {
  return ZqRect(left, top, FarEdge(left, width), FarEdge(top, height));
}

// The widget must not be null; ZqS_ApplyCommonAttributes checks before calling.
void ZqS_ApplySkinLayout(ZqWidget* widget, const ZqSkinCommon& c) {
  widget->SetLayoutValue(ZqLayout::kLeftMargin, c.anchor[0], false);
  widget->SetLayoutValue(ZqLayout::kTopMargin, c.anchor[1], false);
  widget->SetLayoutValue(ZqLayout::kRightMargin, c.anchor[2], false);
  widget->SetLayoutValue(ZqLayout::kBottomMargin, c.anchor[3], false);
  widget->SetXPosition(c.relative[0], c.xAlign, false);
  widget->SetYPosition(c.relative[1], c.yAlign, false);
  widget->SetWidthPercent(c.relative[2]);
  widget->SetHeightPercent(c.relative[3]);
}

void ZqS_ApplyCommonAttributes(ZqWidget* widget, const ZqSkinAttributes& record) {
  if (!widget) return;
  const ZqSkinCommon& c = record.common;
  ZqImage* image = c.image != 0 ? ZqImageDB::Instance()->GetImage(c.image) : nullptr;
  ZqPoint frame(1, 1);
  if (image) frame = image->FrameSize();
  // A negative frame size is raised to 0 before the cast, since -1 would turn into 4294967295 and
  // end up as the largest allowed size.
  const uint32_t width = c.width != 0 ? c.width : static_cast<uint32_t>(std::max(frame.x, 0));
  const uint32_t height = c.height != 0 ? c.height : static_cast<uint32_t>(std::max(frame.y, 0));
  widget->SetBounds(ZqS_SkinBounds(c.left, c.top, width, height), false);

  ZqS_ApplySkinLayout(widget, c);

  widget->SetImage(image, false);
  widget->SetImageScaleMode(c.scaleMode, false);
  widget->SetFill(ZqS_MakeFill(c.fill), false);
  widget->SetBorderColor(ZqColor::FromArgb(c.borderColor), false);
  widget->SetBorderWidth(ZqS_HeldToInt32(c.borderThickness), false);
  widget->SetCornerRadius(ZqS_HeldToInt32(c.cornerRadius), false);
  widget->SetCornerMask(c.cornerMask, false);
  widget->SetEnabled(c.enabled, false);
  widget->SetVisible(c.visible, false);
}
