// The content scale of the screen: the desktop's "Xft.dpi" resource over
// 96, the dpi at which a view draws at scale 1.
#pragma once

#include <string>

// From the text of the screen's resource database (the RESOURCE_MANAGER
// property, as xrdb writes it); 1.0 without a usable Xft.dpi.
float ContentScaleFromResources(const std::string& resources);
