// The interface probe: the meter area, the tuner's note mapping and the
// tuner on rendered tones, driven by checks in python.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/interface/instance.h"
#include "engine/interface/lifecycle.h"
#include "engine/interface/meter.h"
#include "engine/interface/torsacore.h"
#include "engine/interface/tuner.h"
#include "tools/probe/probe_main.h"

namespace {

// meter-dump DB PACK OUT V...: an instance on the bundle at DB and PACK,
// DSP 0's path meters watching; each V goes to path A's input level and,
// negated, to path A's output second channel; then the meter area is read
// into OUT.
int probeMeterDump(int argc, char** argv) {
  if (argc < 4) return 2;
  if (yq_init(argv[1], argv[2]) != TORSACORE_OK) return 1;
  int32_t index = -1;
  if (yq_create(nullptr, &index) != TORSACORE_OK) return 1;
  TorsaCore_Instance* instance = inst_at(index);
  os_mutexLock(&instance->lock);
  TorsaCore_Result r = meter_subscribeDspPaths(instance, 0);
  os_mutexUnlock(&instance->lock);
  if (r < 0) {
    std::fprintf(stderr, "subscribe: %d\n", r);
    return 1;
  }
  for (int i = 4; i < argc; ++i) {
    float v = std::strtof(argv[i], nullptr);
    meter_pathValue(&instance->meters.inputs[0].channels[0], 1, v);
    meter_pathValue(&instance->meters.outputs[0].channels[1], 2, -v);
  }
  uint8_t area[TORSACORE_METER_READINGS_BYTES];
  r = yq_getYQGPMeterReadings(index, area, sizeof area);
  yq_exit(1);
  if (r < 0) return 1;
  FILE* out = std::fopen(argv[3], "wb");
  if (!out) return 1;
  bool ok = std::fwrite(area, 1, sizeof area, out) == sizeof area;
  return std::fclose(out) == 0 && ok ? 0 : 1;
}

// tuner-notes: one pitch (note numbers) per line of standard input; writes
// "note deviation" per line, each pitch on a fresh tuner without offsets.
int probeTunerNotes(int, char**) {
  char line[128];
  while (std::fgets(line, sizeof line, stdin)) {
    TorsaCore_Tuner t{};
    t.note = TORSACORE_TUNER_NO_NOTE;
    tuner_initFlagSlot(&t.slots[TORSACORE_TUNER_SLOT_USE_OFFSETS]);
    TorsaCore_Value v{};
    v.kind = TORSACORE_VALUE_KIND_FLOAT;
    v.f = std::strtof(line, nullptr);
    tuner_noteFromPitch(&v, &t);
    std::printf("%d %d\n", t.note, t.deviation);
  }
  return 0;
}

// tuner-tones DB PACK: one frequency (Hz) per line of standard input; each
// is rendered as a sine of amplitude 0.5 through an instance on the bundle
// at DB and PACK with its tuner on, for 0.8 s; writes the tuner's "note
// deviation" then, per line.
int probeTunerTones(int argc, char** argv) {
  if (argc < 3) return 2;
  if (yq_init(argv[1], argv[2]) != TORSACORE_OK) return 1;
  int32_t index = -1;
  if (yq_create(nullptr, &index) != TORSACORE_OK) return 1;
  if (yq_setTuner(index, 1, nullptr) != TORSACORE_OK) {
    std::fprintf(stderr, "the bundle's program has no tuner to switch on\n");
    return 1;
  }
  constexpr int32_t kFrames = 480;
  std::vector<float> in(kFrames), left(kFrames), right(kFrames);
  const float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {left.data(), right.data()};
  char line[128];
  int rc = 0;
  while (rc == 0 && std::fgets(line, sizeof line, stdin)) {
    const double hz = std::strtod(line, nullptr);
    double phase = 0.0;
    for (int32_t block = 0; block < 80 && rc == 0; ++block) {
      for (float& x : in) {
        x = static_cast<float>(0.5 * std::sin(phase));
        phase = std::fmod(phase + 2.0 * M_PI * hz / 48000.0, 2.0 * M_PI);
      }
      if (yq_render(index, ins, outs, kFrames, 1) != TORSACORE_OK) rc = 1;
    }
    int32_t note = 0, deviation = 0;
    if (yq_sampleTuner(index, &note, &deviation) != TORSACORE_OK) rc = 1;
    std::printf("%d %d\n", note, deviation);
  }
  yq_exit(1);
  return rc;
}

const IwProbeCommand kCommands[] = {
    {"meter-dump", "meter-dump DB PACK OUT V...: the meter area after levels V into OUT", probeMeterDump},
    {"tuner-notes", "tuner-notes: pitches on stdin, 'note deviation' lines on stdout", probeTunerNotes},
    {"tuner-tones", "tuner-tones DB PACK: frequencies on stdin, the tuner's 'note deviation' per tone on stdout",
     probeTunerTones},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("torsacore_interface_probe", kCommands, argc, argv); }
