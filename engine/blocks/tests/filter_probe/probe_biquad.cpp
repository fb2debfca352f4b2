// probe biquad BLOCK TYPE FC GAIN Q COUNT
//
// Places the second-order block of type id BLOCK (258, 295, 9119 or 284),
// sets design TYPE, FC, GAIN and Q, lets any gliding gains or coefficients
// settle on silence, then prints COUNT samples of its response to a unit
// impulse, one per line. The half-rate block's response is printed at its
// own rate (the even samples only).
#include <cstdio>
#include <cstdlib>

#include "engine/blocks/tests/host/block_host.h"
#include "filter_probe.h"

int probe_biquad(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: biquad BLOCK TYPE FC GAIN Q COUNT\n");
    return 2;
  }
  const int32_t block = std::atoi(argv[1]);
  const int32_t type = std::atoi(argv[2]);
  const float fc = std::strtof(argv[3], nullptr);
  const float gain = std::strtof(argv[4], nullptr);
  const float q = std::strtof(argv[5], nullptr);
  const long count = std::atol(argv[6]);
  if (block != 258 && block != 295 && block != 9119 && block != 284) {
    std::fprintf(stderr, "biquad: not a second-order block: %d\n", block);
    return 2;
  }

  BlockHost_Engine engine;
  if (blockHost_start(&engine) != TORSACORE_OK) return 1;
  BlockHost_Block b;
  if (blockHost_place(&engine, &b, block) != TORSACORE_OK) return 1;
  blockHost_setInt(&b, 1, type);
  blockHost_setFloat(&b, 2, fc);
  blockHost_setFloat(&b, 3, gain);
  blockHost_setFloat(&b, 4, q);
  // Silence in, silence out, while the smoothed parts reach their targets.
  for (int i = 0; i < 4000; ++i) blockHost_process(&b);

  const int32_t step = block == 295 ? 2 : 1;
  const int32_t perBlock = BLOCKHOST_N / step;
  float* in = blockHost_in(&b, 0);
  const float* out = blockHost_out(&b, 0);
  for (long done = 0; done < count;) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) in[i] = (done == 0 && i == 0) ? 1.0f : 0.0f;
    blockHost_process(&b);
    for (int32_t j = 0; j < perBlock && done < count; ++j, ++done) std::printf("%.9g\n", out[j * step]);
  }
  blockHost_remove(&b);
  blockHost_stop(&engine);
  return 0;
}
