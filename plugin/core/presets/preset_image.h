// QvPresetImage: one preset as the processor keeps it in slots A and B:
// the header facts, the parameter values and the two user impulse-response
// records. The processor's parameter dictionary points into the value list,
// so editing a value through it edits the preset. The stored byte form is
// laid out in preset_image_layout.h.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "foundation/qv_string.h"
#include "foundation/qv_variant.h"
#include "plugin/core/presets/preset_image_layout.h"

struct QvPresetValueEntry {
  uint32_t id;
  TorsaCore_Param_Value value;
};

// What is known of the impulse response a channel plays from the user's
// folder: its store facts, the digest of its samples, its path relative to
// the user's impulse-response folder (empty: none) and how its last load
// went (1: never loaded).
struct QvIRRecord {
  int32_t pbn;
  int32_t premium;
  int32_t original;
  char uuid[QvPresetImageLayout::kIrUuidBytes];
  char path[QvPresetImageLayout::kIrPathBytes];
  int32_t loadResult;
};

struct QvPresetImage {
  uint32_t size;
  uint32_t version;
  uint8_t product;
  uint32_t pbn;
  uint32_t premium;
  uint32_t original;
  uint8_t category;
  char name[QvPresetImageLayout::kNameBytes];
  uint32_t valueCount;  // at most kMaxValues
  QvPresetValueEntry values[QvPresetImageLayout::kMaxValues];
  QvIRRecord ir[2];
};

// The linked variant's default preset: every field 0 but the size, the
// version, the variant's product byte, the name "Default", the defaults
// table as its values in table order, and both records never loaded.
void QvMakeDefaultPresetImage(QvPresetImage& image);

// The record's store fields and digest from a load's info dictionary: the
// members "pbn", "premium" and "original" of its "tradewell" dictionary and
// its "uuid" text (at most 39 bytes). The fields are cleared first and the
// load result set to 1; the caller writes the load's own result after.
void QvSetIRRecordStoreInfo(QvIRRecord& record, const QvVariant& info);

// The record in its stored byte form (QvPresetImageLayout::kIrRecordBytes).
void QvWriteIRRecord(const QvIRRecord& record, uint8_t* out);

// The record's path as text; a path that fills its field without an end
// reads as none.
QvString QvIRRecordPath(const QvIRRecord& record);
// Copies text into a record's path (at most 4095 bytes and the end).
void QvSetIRRecordPath(QvIRRecord& record, const char* text, uint32_t length);
