#include "ui/fonts/k47_font_palette.h"

#include "gui/toolkit/draw/font_face_table.h"

namespace {

ZqFont Face(const char* name, int32_t family, int32_t weight) { return ZqFont(name, family, weight); }

const ZqFont kPalette[kK47PaletteSize] = {
    Face("Avenir Next Condensed", kZqFamilyVariable, kZqWeightNormal),
    Face("Avenir Next Condensed Medium", kZqFamilyVariable, kZqWeightNormal),
    Face("Avenir Next Condensed Demi Bold", kZqFamilyVariable, kZqWeightNormal),
    Face("Helvetica", kZqFamilyVariable, kZqWeightNormal),
    Face("Inter", kZqFamilyVariable, kZqWeightNormal),
    Face("Inter Bold", kZqFamilyVariable, kZqWeightBold),
    Face("Roboto", kZqFamilyVariable, kZqWeightNormal),
    Face("Roboto Medium", kZqFamilyVariable, kZqWeightNormal),
    Face("Roboto", kZqFamilyVariable, kZqWeightBold),
    Face("Helvetica", kZqFamilyVariable, kZqWeightNormal),
};

const ZqFont kMenu = Face("Verdana", kZqFamilyNone, kZqWeightNormal);

}  // namespace

const ZqFont& K47PaletteFont(int32_t index) {
  return kPalette[index >= 0 && index < kK47PaletteSize ? index : 0];
}

const ZqFont& K47MenuFont() { return kMenu; }

bool K47AddProductFaceAliases() {
  // Linux has no Avenir Next or Verdana; the condensed DejaVu keeps the
  // panels' narrow labels narrow. "Inter Bold" is no family name here (the
  // bold face is a weight of "Inter"), so it would otherwise fall back.
  bool ok = ZqAddFaceAlias("Avenir Next Condensed", "DejaVu Sans Condensed");
  ok = ZqAddFaceAlias("Avenir Next Condensed Medium", "DejaVu Sans Condensed") && ok;
  ok = ZqAddFaceAlias("Avenir Next Condensed Demi Bold", "DejaVu Sans Condensed", kZqWeightBold) && ok;
  ok = ZqAddFaceAlias("Verdana", "DejaVu Sans") && ok;
  ok = ZqAddFaceAlias("Inter Bold", "Inter", kZqWeightBold) && ok;
  return ok;
}
