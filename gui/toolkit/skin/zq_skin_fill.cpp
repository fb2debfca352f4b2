/*
 * Reads an element's background into a ZqSkinFill record and turns such a record into the ZqFill
 * that widgets use.
 */
#include "gui/toolkit/skin/zq_skin_fill.h"

#include <algorithm>

#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/skin/zq_skin_values.h"

void ZqS_ReadFill(const ZqSkinReader& owner, ZqSkinFill& fill) {
  const ZqSkinReader color = owner.Child("bg_color");
  char value[kZqSkinValueSize];
  if (color.Text(value, sizeof value)) {
    fill.color = ZqS_ParseHex(value);
    return;
  }
  const ZqSkinReader bgFill = owner.Child("bg_fill");
  if (!bgFill.Exists()) return;
  char text[kZqSkinNameSize];
  if (bgFill.Attribute("gradient", text, sizeof text)) {
    fill.kind = kZqFillGradient;
    fill.stopCount = ZqS_ParseList(text, fill.gradientColors, 4);
    // The stop count caps the list, so a gradient of two colours takes two positions at most; with
    // no "position" the places already in the record stay, 0 and 100 by default.
    if (bgFill.Attribute("position", text, sizeof text)) ZqS_ParseList(text, fill.positions, fill.stopCount);
  } else if (bgFill.Attribute("image", value, sizeof value)) {
    fill.image = 0;
    fill.image = ZqS_ParseUInt(value);
    if (fill.image != 0) fill.kind = kZqFillTiled;
  }
  bgFill.Int("angle", fill.angle);
}

ZqFill ZqS_MakeFill(const ZqSkinFill& fill) {
  ZqFill out;
  switch (fill.kind) {
    case kZqFillGradient: {
      // The count is clamped before it indexes the fixed arrays of the result; a count of 0 gives
      // a gradient without colours.
      const int32_t n = std::clamp(fill.stopCount, 0, ZqFill::kMaxColors);
      out.kind = kZqFillGradient;
      out.colorCount = n;
      for (int32_t i = 0; i < n; ++i) {
        out.colors[i] = ZqColor::FromArgb(fill.gradientColors[i]);
        // Percent becomes a fraction: 25 gives 0.25.
        out.stops[i] = static_cast<float>(fill.positions[i]) / 100.0f;
      }
      out.angle = fill.angle;
      break;
    }
    case kZqFillTiled:
      if (fill.image != 0) out.SetTiled(ZqImageDB::Instance()->GetImage(fill.image));
      break;
    default:
      out.SetSolid(ZqColor::FromArgb(fill.color));
      break;
  }
  return out;
}
