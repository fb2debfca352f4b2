// The two impulse-response records of the current preset as the editor
// reads them from the processor: per channel its store facts, the path
// relative to the user IR folder and the last load's result.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"

class QvVarnholtPluginEditor;

struct K47IrRecord {
  uint32_t pbn = 0;
  uint32_t premium = 0;
  QvString path;
  // 1: no IR in the slot; negative: the load failed (-103 file missing).
  int32_t result = 1;
};

// The result of a slot whose file is missing.
constexpr int32_t kK47IrMissing = -103;
// The result of a slot without IR.
constexpr int32_t kK47IrNone = 1;

// Both records; false (records untouched) when they cannot be read.
bool K47ReadIrRecords(QvVarnholtPluginEditor* editor, K47IrRecord records[2]);
bool K47ReadIrRecord(QvVarnholtPluginEditor* editor, int32_t channel, K47IrRecord* record);
