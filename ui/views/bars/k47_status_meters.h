// The two meter entries of the processor's real-time status record, read
// field by field: input at 4, output at 20, each {i32 channel count; two
// f32 levels in dB; two clip bytes}, little-endian.
#pragma once

#include <cstdint>

#include "plugin/vst3/shell/status_records.h"

class K47MeterWidget;

struct K47MeterEntry {
  // Never negative: a negative count in the record reads as none.
  uint32_t channels = 0;
  float levelDb[2] = {-120.0f, -120.0f};
  bool clip[2] = {false, false};
};

constexpr uint32_t kK47StatusInputMeterAt = 4;
constexpr uint32_t kK47StatusOutputMeterAt = 20;
// Levels and clip flags follow the count at these offsets in an entry.
constexpr uint32_t kK47MeterEntryLevelsAt = 4;
constexpr uint32_t kK47MeterEntryClipsAt = 12;
// The record has room for two channels per meter, whatever the count says.
constexpr uint32_t kK47MeterEntrySlots = 2;

K47MeterEntry K47ReadMeterEntry(const QvRealTimeStatus& status, uint32_t entryAt);

// Shows the entry on meter: its channel count (held to the meter's wells),
// then a level and clip flag for each channel that both the record and
// the meter have.
void K47FeedMeter(K47MeterWidget* meter, const K47MeterEntry& entry);
