// The tuner's reading filter as python sees it: status readings in, the
// note, the shown deviation and the smoother's float out.
#include <cstdio>

#include "plugin/core/base/byte_order.h"
#include "tools/probe/probe_main.h"
#include "ui/views/tuner/k47_tuner_reading.h"

namespace {

// stdin: one reading a line, "result note deviation offset"; stdout, per
// line: "note deviation smoothed" (smoothed as %.9g, which gives the float
// back exactly).
int Smooth(int, char**) {
  K47ResetTunerFilter();
  long result = 0, note = 0, deviation = 0, offset = 0;
  while (std::scanf("%ld %ld %ld %ld", &result, &note, &deviation, &offset) == 4) {
    QvRealTimeStatus status{};
    QvByteOrder::StoreU32LE(status.bytes + kK47StatusTunerResult, static_cast<uint32_t>(result));
    QvByteOrder::StoreU32LE(status.bytes + kK47StatusTunerNote, static_cast<uint32_t>(note));
    QvByteOrder::StoreU32LE(status.bytes + kK47StatusTunerDeviation, static_cast<uint32_t>(deviation));
    QvByteOrder::StoreU32LE(status.bytes + kK47StatusNoteOffset, static_cast<uint32_t>(offset));
    int32_t n = 0, d = 0;
    K47SampleTuner(status, &n, &d);
    std::printf("%d %d %.9g\n", n, d, static_cast<double>(K47TunerFilter().smoothed));
  }
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"smooth", "smooth < READINGS: per reading, the note, the shown deviation and the smoothed value",
     Smooth},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("iw_ui_views_tuner_probe", kCommands, argc, argv);
}
