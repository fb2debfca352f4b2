// The gallery's skin folder (the generated bundle gallery.imb and the font
// files beside it) and the fonts scenes use.
#pragma once

#include <string>

#include "gui/toolkit/draw/zq_font.h"

// The folder the build draws the skin into.
const char* ZqGallerySkinFolder();
// Adds the folder's bundle to the image database and its fonts as the
// process's own; false when either is missing. The graphics runtime must
// be running.
bool ZqLoadGallerySkin(const std::string& folder);

ZqFont ZqGallerySans();    // Liberation Sans
ZqFont ZqGalleryDejaVu();  // DejaVu Sans, from the skin folder
ZqFont ZqGalleryMono();    // Liberation Mono
