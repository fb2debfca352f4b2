// probe tuner TYPE IN.f32 [A4]
//
// Runs a tuner block (135 or 10013), enabled from the start, over every whole
// engine block of the input and prints each posted value as
// "BLOCK VALUE", BLOCK counting from 1.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/blocks/tests/host/block_host.h"
#include "probe.h"

int probe_tuner(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: tuner TYPE IN.f32 [A4]\n");
    return 2;
  }
  const int32_t type = static_cast<int32_t>(std::strtol(argv[1], nullptr, 10));
  std::vector<float> input;
  if (!iw_readFloats(argv[2], &input)) return 1;

  BlockHost_Engine engine{};
  if (blockHost_start(&engine) != TORSACORE_OK) return 1;
  BlockHost_Block tuner{};
  if (blockHost_place(&engine, &tuner, type) != TORSACORE_OK || tuner.desc->outputCount != 0) {
    std::fprintf(stderr, "tuner: %d is not a tuner block\n", type);
    blockHost_stop(&engine);
    return 2;
  }
  if (argc == 4) blockHost_setFloat(&tuner, 3, std::strtof(argv[3], nullptr));
  blockHost_setInt(&tuner, 1, 1);

  const size_t blocks = input.size() / BLOCKHOST_N;
  for (size_t b = 0; b < blocks; ++b) {
    float* in = blockHost_in(&tuner, 0);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) in[i] = input[b * BLOCKHOST_N + i];
    blockHost_clearEvents(&engine);
    blockHost_process(&tuner);
    for (int32_t k = 0; k < engine.events.count; ++k)
      std::printf("%zu %.6f\n", b + 1, static_cast<double>(engine.events.events[k].value.f));
  }
  blockHost_remove(&tuner);
  blockHost_stop(&engine);
  return 0;
}
