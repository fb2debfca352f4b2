/*
 * Fills the common part of an element's record from its XML. Identity and plain geometry are
 * attributes of the element, while layout, state, fill, image and border are read from its
 * children. The record already holds its type's defaults, and a property missing from the skin
 * leaves them standing.
 */
#include "gui/toolkit/skin/zq_skin_attributes.h"

namespace {

void ReadCornerRadius(const ZqSkinReader& corner, ZqSkinCommon& common) {
  // Without the element both the radius and the mask keep their defaults.
  if (!corner.Exists()) return;
  corner.UInt(common.cornerRadius);
  // A corner stays rounded unless its attribute says otherwise.
  static const struct {
    const char* name;
    uint8_t bit;
  } kCorners[] = {{"tl", 1}, {"tr", 2}, {"bl", 4}, {"br", 8}};
  for (const auto& c : kCorners) {
    bool rounded = true;
    corner.Bool(c.name, rounded);
    // Bits are only cleared, never set: a mask of 15 with bl false becomes 15 & ~4 = 11. The
    // complement is computed as an int, hence the cast back to a byte.
    if (!rounded) common.cornerMask = static_cast<uint8_t>(common.cornerMask & ~c.bit);
  }
}

}  // namespace

void ZqS_ReadCommonAttributes(const ZqSkinReader& element, ZqSkinCommon& common) {
  char id[kZqSkinValueSize];
  // The id is fetched as text because ZqS_ParseId does the conversion; without the attribute the
  // default id stays.
  if (element.Attribute("id", id, sizeof id)) common.id = ZqS_ParseId(id);
  element.Attribute("name", common.name, sizeof common.name);
  element.Int("left", common.left);
  element.Int("top", common.top);
  element.UInt("width", common.width);
  element.UInt("height", common.height);

  const ZqSkinReader anchor = element.Child("anchor_pos");
  anchor.Int("left", common.anchor[0]);
  anchor.Int("top", common.anchor[1]);
  anchor.Int("right", common.anchor[2]);
  anchor.Int("bottom", common.anchor[3]);

  const ZqSkinReader relative = element.Child("relative_pos");
  relative.Int("x", common.relative[0]);
  relative.Int("y", common.relative[1]);
  relative.Int("width", common.relative[2]);
  relative.Int("height", common.relative[3]);
  relative.Keyword("x_align", ZqS_HAlignFromString, common.xAlign);
  relative.Keyword("y_align", ZqS_VAlignFromString, common.yAlign);

  element.Child("visible").Bool(common.visible);
  element.Child("enabled").Bool(common.enabled);
  // Receives the element itself, not a single child as the reads around it do.
  ZqS_ReadFill(element, common.fill);
  element.Child("image").UInt(common.image);
  element.Child("scale_mode").Keyword(ZqS_ScaleModeFromString, common.scaleMode);
  element.Child("border_color").Color(common.borderColor);
  element.Child("border_thickness").UInt(common.borderThickness);
  ReadCornerRadius(element.Child("corner_radius"), common);
}
