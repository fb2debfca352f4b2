// The stored byte form of a QvPresetImage (see preset_image_layout.h) and of
// the 8-byte parameter values inside it and inside the host state, written
// and read field by field in little-endian order.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "plugin/core/presets/preset_image.h"

// An int or float value's 4 bytes are its little-endian word; any other
// kind's (a bool in the first byte) are kept as they are.
void QvWriteParamValue(const TorsaCore_Param_Value& value, uint8_t out[8]);
TorsaCore_Param_Value QvReadParamValue(const uint8_t in[8]);

void QvWritePresetImage(const QvPresetImage& image, uint8_t out[QvPresetImageLayout::kBytes]);
// Every field as stored, but a value count above 256 reads as 256 and a
// name, uuid or path that fills its field without an end is cut at the
// field's last byte. The caller checks size, version and product.
void QvReadPresetImage(const uint8_t in[QvPresetImageLayout::kBytes], QvPresetImage& image);

// Copies text into a field of fieldBytes: at most fieldBytes - 1 bytes, cut
// back to a whole UTF-8 character, the rest of the field zero.
void QvCopyTextField(char* field, uint32_t fieldBytes, const char* text, uint32_t length);
