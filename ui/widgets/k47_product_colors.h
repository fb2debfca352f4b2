// The product's own colours, in one place so that the widgets and the views
// agree on them.
#pragma once

#include "gui/toolkit/draw/zq_color.h"

// The bar of a fill slider.
constexpr ZqColor kK47FillSliderColor{0x46, 0x3A, 0x33, 0xFF};
// The veil over a page whose section is switched off.
constexpr ZqColor kK47DimmedVeil{0x00, 0x00, 0x00, 0x80};
// The panel's veil while it is disabled.
constexpr ZqColor kK47DisabledVeil{0x80, 0x80, 0x80, 0x40};
// The tuner's marks and its active controls.
constexpr ZqColor kK47TunerColor{0x8D, 0x76, 0x6B, 0xFF};
// The tuner's frame, borders and button fills.
constexpr ZqColor kK47TunerFrameColor{0x3D, 0x33, 0x2F, 0xFF};
