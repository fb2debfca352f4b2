// The product's fonts: the palette every panel and product widget draws
// with, the pop-up menus' face, and the stand-ins for the palette faces
// this system does not install.
#pragma once

#include <cstdint>

#include "gui/toolkit/draw/zq_font.h"

constexpr int32_t kK47PaletteSize = 10;

// The nine faces, then a tenth entry that copies "Helvetica".
const ZqFont& K47PaletteFont(int32_t index);
// "Verdana", the face of the pop-up menus the product widgets build.
const ZqFont& K47MenuFont();

// Adds the face table's rows that turn the condensed faces into DejaVu Sans
// Condensed, "Verdana" into DejaVu Sans and "Inter Bold" into Inter drawn
// bold. To be called once the drawing runtime runs and before any panel
// loads; false when a row was refused (no runtime).
bool K47AddProductFaceAliases();
