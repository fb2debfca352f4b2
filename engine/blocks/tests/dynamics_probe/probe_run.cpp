// probe run TYPE IN1.f32 IN2.f32|- OUT.f32 [INDEX=VALUE...]
//
// Places a one-output block of the type, sets the given float parameters in
// order, runs it over every whole engine block of IN1 (and IN2 on input 2;
// "-" for none), writes its output to OUT and prints each posted value as
// "BLOCK VALUE", BLOCK counting from 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/blocks/tests/host/block_host.h"
#include "probe.h"

int probe_run(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: run TYPE IN1.f32 IN2.f32|- OUT.f32 [INDEX=VALUE...]\n");
    return 2;
  }
  const int32_t type = static_cast<int32_t>(std::strtol(argv[1], nullptr, 10));
  std::vector<float> in1, in2;
  if (!iw_readFloats(argv[2], &in1)) return 1;
  const bool second = std::strcmp(argv[3], "-") != 0;
  if (second && !iw_readFloats(argv[3], &in2)) return 1;
  if (second && in2.size() < in1.size()) {
    std::fprintf(stderr, "run: IN2 is shorter than IN1\n");
    return 1;
  }

  BlockHost_Engine engine{};
  if (blockHost_start(&engine) != TORSACORE_OK) return 1;
  BlockHost_Block block{};
  if (blockHost_place(&engine, &block, type) != TORSACORE_OK || block.desc->outputCount != 1 ||
      block.desc->inputCount < (second ? 2 : 1)) {
    std::fprintf(stderr, "run: %d is not a block with those inputs and one output\n", type);
    blockHost_stop(&engine);
    return 2;
  }
  for (int a = 5; a < argc; ++a) {
    char* rest = nullptr;
    const long index = std::strtol(argv[a], &rest, 10);
    if (rest == argv[a] || *rest != '=') {
      std::fprintf(stderr, "run: parameter '%s' is not INDEX=VALUE\n", argv[a]);
      blockHost_remove(&block);
      blockHost_stop(&engine);
      return 2;
    }
    blockHost_setFloat(&block, static_cast<uint32_t>(index), std::strtof(rest + 1, nullptr));
  }

  std::FILE* out = std::fopen(argv[4], "wb");
  if (out == nullptr) {
    std::perror(argv[4]);
    blockHost_remove(&block);
    blockHost_stop(&engine);
    return 1;
  }
  const size_t blocks = in1.size() / BLOCKHOST_N;
  bool ok = true;
  for (size_t b = 0; b < blocks && ok; ++b) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      blockHost_in(&block, 0)[i] = in1[b * BLOCKHOST_N + i];
      if (second) blockHost_in(&block, 1)[i] = in2[b * BLOCKHOST_N + i];
    }
    blockHost_clearEvents(&engine);
    blockHost_process(&block);
    ok = std::fwrite(blockHost_out(&block, 0), sizeof(float), BLOCKHOST_N, out) == BLOCKHOST_N;
    for (int32_t k = 0; k < engine.events.count; ++k)
      std::printf("%zu %.9g\n", b + 1, static_cast<double>(engine.events.events[k].value.f));
  }
  if (std::fclose(out) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "run: writing %s failed\n", argv[4]);
  blockHost_remove(&block);
  blockHost_stop(&engine);
  return ok ? 0 : 1;
}
