// Bringing a plug-in preset image (see preset_image_layout.h) made by an
// older version, or by someone else, up to date before it is used.
#pragma once

#include <cstdint>

#include "plugin/core/presets/preset_image_layout.h"

// Copies the image (size bytes, at least QvPresetImageLayout::kBytes) into
// out and brings the copy up to date; the given image is left alone:
// - an ADT deck delay 0x3001 stored as an int becomes the float it stood
//   for (1: 0.01, 2: 0.02, anything else 0.0);
// - an image whose last value is not the preset tempo 0xd00 gets it (float
//   120.0) appended, when there is room for one more value;
// - an impulse-response record whose path could lead outside the user's
//   impulse-response folder (a path from the root: '/' or '\' first, or a
//   drive letter with ':' and a slash; a path with a ".." component) is
//   cleared and marked as not loaded.
// -> false, out untouched, for a null image or out, a size below the
// image's, or a value count above 256; the caller answers -425.
bool NormalisePresetImage(const uint8_t* image, uint64_t size, uint8_t out[QvPresetImageLayout::kBytes]);
