// One model panel as skin XML: a panel the size of its placeholder with,
// per row in row order, the control, its value field (unless 'xxxx'), its
// second widget, and over it all a 'MIDI' overlay (hidden until learning)
// holding each learnable row's marker over its control.
#pragma once

#include <map>
#include <string>

#include "tools/skin_tables/skin_tables.h"

namespace iw::skin {

// Art names (the faces of the model descriptions and the switch and LED
// faces) to their image ids in the product's art bundle.
using ArtIds = std::map<std::string, int32_t>;

// The width and height of a page's placeholder.
struct PanelSize {
  int32_t width = 0;
  int32_t height = 0;
};

// false with error when a face the panel needs has no image id.
bool panelXml(const SkinEntry& e, PanelSize size, const ArtIds& art, std::string& xml, std::string& error);

}  // namespace iw::skin
