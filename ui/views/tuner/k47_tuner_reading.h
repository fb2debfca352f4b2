// The tuner's reading from the real-time status record: the note wrapped
// into 0..11 after the note offset, and the deviation through a median of
// three and a one-pole smoother that start again on every note change.
// The smoother's state is one per process, as every tuner popup of the
// process shares it; UI thread only.
#pragma once

#include <cstdint>

#include "plugin/vst3/shell/status_records.h"

// Where the status record holds the tuner: the result code (negative
// without a reading), the note (128: none), the deviation and the note
// offset in semitones, each a little-endian i32.
constexpr uint32_t kK47StatusTunerResult = 124;
constexpr uint32_t kK47StatusTunerNote = 128;
constexpr uint32_t kK47StatusTunerDeviation = 132;
constexpr uint32_t kK47StatusNoteOffset = 136;
constexpr int32_t kK47StatusNoNote = 128;

struct K47TunerFilterState {
  int32_t lastNote = 0;
  float smoothed = -1.0f;
  int32_t previous = 0;
  int32_t beforePrevious = 0;
};

// The process's filter state; tests reset it.
K47TunerFilterState& K47TunerFilter();
void K47ResetTunerFilter();

// The note 0..11 (-1 for none) for a status note and an offset.
int32_t K47TunerNoteIndex(int32_t statusNote, int32_t offset);
// One reading: note and smoothed deviation out (-1 and 0 when the result is
// negative, the filter untouched then). -> the record's result code.
int32_t K47SampleTuner(const QvRealTimeStatus& status, int32_t* note, int32_t* deviation);
