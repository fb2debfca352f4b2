// The pitch probe: runs the spectral pitch shifter and its attack detector
// over raw little-endian float32 files at 48 kHz, for checks against outside
// analysis tools.
//   shift IN OUT SEMITONES [GLIDE]: IN through the shifter (continuous mode,
//     gliding at GLIDE semitones a second, 200 unless given) into OUT
//   onsets IN: the detector's onset times over IN, one "seconds kind" line each
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/blocks/pitch_transient.h"
#include "engine/blocks/tests/host/block_host.h"
#include "tools/probe/float_files.h"
#include "tools/probe/probe_main.h"

namespace {

int shift(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: shift IN OUT SEMITONES [GLIDE]\n");
    return 2;
  }
  std::vector<float> in;
  if (!iw_readFloats(argv[1], &in)) return 1;
  BlockHost_Engine engine{};
  if (blockHost_start(&engine) != TORSACORE_OK) return 1;
  BlockHost_Block block{};
  if (blockHost_place(&engine, &block, 40014) != TORSACORE_OK) return 1;
  if (argc == 5) blockHost_setFloat(&block, 11, std::strtof(argv[4], nullptr));
  blockHost_setFloat(&block, 0, std::strtof(argv[3], nullptr));
  std::vector<float> out;
  for (size_t at = 0; at < in.size(); at += BLOCKHOST_N) {
    for (size_t j = 0; j < BLOCKHOST_N; ++j) blockHost_in(&block, 0)[j] = at + j < in.size() ? in[at + j] : 0.0f;
    blockHost_process(&block);
    for (size_t j = 0; j < BLOCKHOST_N && at + j < in.size(); ++j) out.push_back(blockHost_out(&block, 0)[j]);
  }
  blockHost_remove(&block);
  blockHost_stop(&engine);
  return iw_writeFloats(argv[2], out) ? 0 : 1;
}

int onsets(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: onsets IN\n");
    return 2;
  }
  std::vector<float> in;
  if (!iw_readFloats(argv[1], &in)) return 1;
  static TransientDetector det;
  float ring[SPB_DET_BANDS * SPB_DET_BAND_RING];
  float highPass[5];
  spb_detectorInit(&det, 16.0f / 48000.0f, ring, highPass);
  float block[16];
  for (size_t at = 0; at + 16 <= in.size(); at += 16) {
    std::memcpy(block, in.data() + at, sizeof block);
    spb_detectorProcess(&det, block);
    if (det.decided != 0 && det.kind != 0) std::printf("%.6f %d\n", (at + 16) / 48000.0, det.kind);
  }
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"shift", "shift IN OUT SEMITONES [GLIDE]: IN through the shifter into OUT", shift},
    {"onsets", "onsets IN: the detector's onset times over IN", onsets},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("torsacore_pitch_probe", kCommands, argc, argv); }
