// Runs one of the two feedback-delay reverbs on an impulse, for checks in
// other languages: the impulse response at the core rate (the even samples
// of the block's outputs), left and right interleaved, as raw float32.
//
//   torsacore_fdn_probe TYPE OUT BLOCKS [fINDEX=VALUE | iINDEX=VALUE]...
//
// TYPE is 40016 (the impulse enters line 0, input 2) or 40038 (the mono
// input). Parameters are set with the immediate flag on, after init.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/blocks/tests/host/block_host.h"
#include "tools/probe/float_files.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: torsacore_fdn_probe 40016|40038 OUT BLOCKS [fINDEX=VALUE | iINDEX=VALUE]...\n");
  return 2;
}

bool setParameter(BlockHost_Block* block, const char* arg) {
  const char kind = arg[0];
  char* end = nullptr;
  const long index = std::strtol(arg + 1, &end, 10);
  if ((kind != 'f' && kind != 'i') || end == arg + 1 || *end != '=' || index < 0) return false;
  if (kind == 'f') {
    blockHost_setFloat(block, static_cast<uint32_t>(index), std::strtof(end + 1, nullptr));
  } else {
    blockHost_setInt(block, static_cast<uint32_t>(index), static_cast<int32_t>(std::strtol(end + 1, nullptr, 10)));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  const int32_t type = static_cast<int32_t>(std::strtol(argv[1], nullptr, 10));
  const long blocks = std::strtol(argv[3], nullptr, 10);
  if ((type != 40016 && type != 40038) || blocks <= 0) return usage();
  BlockHost_Engine engine{};
  if (blockHost_start(&engine) != TORSACORE_OK) return 1;
  BlockHost_Block block{};
  if (blockHost_place(&engine, &block, type) != TORSACORE_OK) return 1;
  blockHost_setImmediate(&engine, true);
  for (int i = 4; i < argc; ++i) {
    if (!setParameter(&block, argv[i])) {
      std::fprintf(stderr, "bad parameter: %s\n", argv[i]);
      return usage();
    }
  }
  blockHost_setImmediate(&engine, false);
  const int32_t impulseChannel = type == 40016 ? 2 : 0;
  std::vector<float> out;
  out.reserve(static_cast<size_t>(blocks) * BLOCKHOST_N);
  for (long b = 0; b < blocks; ++b) {
    blockHost_in(&block, impulseChannel)[0] = b == 0 ? 1.0f : 0.0f;
    blockHost_process(&block);
    for (int32_t e = 0; e < BLOCKHOST_N; e += 2) {
      out.push_back(blockHost_out(&block, 0)[e]);
      out.push_back(blockHost_out(&block, 1)[e]);
    }
  }
  blockHost_remove(&block);
  blockHost_stop(&engine);
  return iw_writeFloats(argv[2], out) ? 0 : 1;
}
