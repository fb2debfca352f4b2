// The interface probe: the meter area, the tuner's note mapping and its
// notes on rendered tones, and the engine preset image, driven by checks in
// python.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/api/lifecycle.h"
#include "engine/interface/meters/meter.h"
#include "engine/interface/torsacore.h"
#include "engine/interface/meters/tuner.h"
#include "engine/runtime/dsp/command_server.h"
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
    // What the renders produced reaches the tuner on the message thread.
    TorsaCore_Command_Server* server = &inst_at(index)->dsp->engines[0].server;
    for (int32_t round = 0; round < 2; ++round) {
      for (int32_t k = 0; k < 5000 && dspcmd_pendingReplies(server) > 0; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int32_t note = 0, deviation = 0;
    if (yq_sampleTuner(index, &note, &deviation) != TORSACORE_OK) rc = 1;
    std::printf("%d %d\n", note, deviation);
  }
  yq_exit(1);
  return rc;
}

bool placeAt(TorsaCore_Instance* instance, int32_t slot, int32_t catalogIndex) {
  TorsaCore_Model_Record model{};
  TorsaCore_Model_Ref ref{0, catalogIndex, -1};
  const TorsaCore_Location at = {TORSACORE_LOC_SLOT, slot};
  return flow_parseModelRef(&ref, &model) == TORSACORE_OK && flow_setModelAt(instance, &at, &model, false) == TORSACORE_OK;
}

bool setFloat(int32_t index, int32_t position, int32_t param, float value) {
  TorsaCore_Param_Id id{-2, param, 0};
  TorsaCore_Param_Value v{};
  v.type = 3;
  v.value.f = value;
  return yq_setParameter(index, position, &id, &v) == TORSACORE_OK;
}

// engine-preset DB PACK OUT: an instance on the bundle with models placed in
// both paths of DSP 0 and in DSP 1, parameters and routing set, the preset
// tempo 97.0; the preset image the engine writes of it goes to OUT.
int probeEnginePreset(int argc, char** argv) {
  if (argc < 4) return 2;
  if (yq_init(argv[1], argv[2]) != TORSACORE_OK) return 1;
  int32_t index = -1;
  if (yq_create(nullptr, &index) != TORSACORE_OK) return 1;
  TorsaCore_Instance* instance = inst_at(index);
  os_mutexLock(&instance->lock);
  bool ok = placeAt(instance, 0, 28) && placeAt(instance, 3, 21) && placeAt(instance, 1, 27) && placeAt(instance, 16, 24);
  const TorsaCore_Location from = {TORSACORE_LOC_SLOT, 1}, to = {TORSACORE_LOC_SLOT, 9};
  ok = ok && flow_moveWithinDsp(instance, &from, &to) == TORSACORE_OK;
  os_mutexUnlock(&instance->lock);
  TorsaCore_Param_Value tempo{};
  tempo.type = 3;
  tempo.value.f = 97.0f;
  ok = ok && setFloat(index, 1, 1, 7.5f) && setFloat(index, 12, 0, -3.25f) && yq_setBypass(index, 21, 1) >= 0 && yq_setInputSource(index, 0, 3) >= 0 &&
       yq_setGlobalParameter(index, 16, &tempo) == TORSACORE_OK;
  TorsaCore_Preset_Image image{};
  TorsaCore_Result r = ok ? yq_writePreset(index, &image, sizeof image) : TORSACORE_E_SYSTEM;
  yq_exit(1);
  if (r < 0) {
    std::fprintf(stderr, "engine-preset: %d\n", r);
    return 1;
  }
  FILE* out = std::fopen(argv[3], "wb");
  if (!out) return 1;
  bool written = std::fwrite(image.bytes, 1, sizeof image.bytes, out) == sizeof image.bytes;
  return std::fclose(out) == 0 && written ? 0 : 1;
}

const IwProbeCommand kCommands[] = {
    {"engine-preset", "engine-preset DB PACK OUT: the preset image the engine writes of a flow into OUT",
     probeEnginePreset},
    {"meter-dump", "meter-dump DB PACK OUT V...: the meter area after levels V into OUT", probeMeterDump},
    {"tuner-notes", "tuner-notes: pitches on stdin, 'note deviation' lines on stdout", probeTunerNotes},
    {"tuner-tones", "tuner-tones DB PACK: frequencies on stdin, the tuner's 'note deviation' per tone on stdout",
     probeTunerTones},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("torsacore_interface_probe", kCommands, argc, argv); }
