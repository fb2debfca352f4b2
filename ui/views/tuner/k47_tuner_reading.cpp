/*
 * Turns the raw tuner fields of a status record into a note and a steady deviation. K47SampleTuner
 * decodes the fields, has K47TunerNoteIndex wrap the note, and passes the deviation through the
 * filter state that K47TunerFilter keeps between calls.
 */
#include "ui/views/tuner/k47_tuner_reading.h"

#include <algorithm>
#include <cmath>

#include "plugin/core/base/byte_order.h"

namespace {

int32_t LoadI32(const QvRealTimeStatus& status, uint32_t at) {
  return static_cast<int32_t>(QvByteOrder::LoadU32LE(status.bytes + at));
}

int32_t Median(int32_t a, int32_t b, int32_t c) {
  return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

}  // namespace

K47TunerFilterState& K47TunerFilter() {
  static K47TunerFilterState state;
  return state;
}

void K47ResetTunerFilter() {
  K47TunerFilter() = K47TunerFilterState();
}

int32_t K47TunerNoteIndex(int32_t statusNote, int32_t offset) {
  if (statusNote == kK47StatusNoNote) return -1;
  // Summed in 64 bits so that a large offset cannot overflow.
  const int64_t n = static_cast<int64_t>(static_cast<uint32_t>(statusNote) % 12u) + offset;
  // Wrapped for any offset: a negative sum would otherwise name no note.
  return static_cast<int32_t>(((n % 12) + 12) % 12);
}

int32_t K47SampleTuner(const QvRealTimeStatus& status, int32_t* note, int32_t* deviation) {
  *note = -1;
  *deviation = 0;
  const int32_t result = LoadI32(status, kK47StatusTunerResult);
  if (result < 0) return result;
  *note = K47TunerNoteIndex(LoadI32(status, kK47StatusTunerNote), LoadI32(status, kK47StatusNoteOffset));
  const int32_t r = LoadI32(status, kK47StatusTunerDeviation);
  K47TunerFilterState& f = K47TunerFilter();
  // Filling both older samples with r makes the first median r itself, so a new note shows its raw
  // deviation at once.
  if (*note != f.lastNote) {
    f.previous = f.beforePrevious = r;
    f.smoothed = static_cast<float>(r);
    f.lastNote = *note;
  }
  const int32_t m = Median(r, f.previous, f.beforePrevious);
  f.beforePrevious = f.previous;
  f.previous = r;
  // The weights add up to 1: from 10, a median of 12 gives 3.1632 + 7.364 = 10.5272, shown as 11.
  f.smoothed = static_cast<float>(m) * 0.2636f - f.smoothed * -0.7364f;
  *deviation = static_cast<int32_t>(std::lround(f.smoothed));
  return result;
}
