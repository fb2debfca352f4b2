// probe convolve slot|cabinet IR IN OUT
//
// Runs IN (float32, whole 16-sample blocks) through a convolution block that
// plays IR (float32 taps in forward order, at most 2048) and writes its
// output. slot: QvSPB_Convolution reading IR from slot 17 of an impulse-
// response store the probe publishes as the engine would; cabinet:
// QvSPB_ConvolutionCabinetIr given IR as its parameter record (it fades in).
#include <cstdio>
#include <cstring>

#include "engine/blocks/tests/host/block_host.h"
#include "probe.h"

namespace {

constexpr int32_t kSlot = 17;

}  // namespace

int probe_convolve(int argc, char** argv) {
  const bool slot = argc == 5 && std::strcmp(argv[1], "slot") == 0;
  const bool cabinet = argc == 5 && std::strcmp(argv[1], "cabinet") == 0;
  if (!slot && !cabinet) {
    std::fprintf(stderr, "usage: convolve slot|cabinet IR IN OUT\n");
    return 2;
  }
  std::vector<float> ir, in;
  if (!iw_readFloats(argv[2], &ir) || !iw_readFloats(argv[3], &in)) return 1;
  if (ir.size() > TORSACORE_IR_TAPS || in.size() % BLOCKHOST_N != 0) {
    std::fprintf(stderr, "convolve: at most 2048 taps and whole blocks of input\n");
    return 1;
  }
  BlockHost_Engine engine;
  if (blockHost_start(&engine) != TORSACORE_OK) return 1;
  std::vector<int32_t> flags(TORSACORE_IR_SLOTS, 0);
  std::vector<float> store(static_cast<size_t>(TORSACORE_IR_SLOTS) * TORSACORE_IR_TAPS, 0.0f);
  BlockHost_Block block;
  if (slot) {
    const TorsaCore_Block_Desc* desc = spb_findBlock(&engine.registry, TORSACORE_CONVOLUTION_TYPE);
    TorsaCore_Conv_Shared* shared = reinterpret_cast<TorsaCore_Conv_Shared*>(engine.shared + desc->sharedOffset);
    shared->loadedFlags = flags.data();
    shared->store = store.data();
    shared->slotCount = TORSACORE_IR_SLOTS;
    float* s = store.data() + static_cast<size_t>(kSlot) * TORSACORE_IR_TAPS;
    for (size_t k = 0; k < ir.size(); ++k) s[TORSACORE_IR_TAPS - 1 - k] = ir[k];
    flags[kSlot] = 1;
    blockHost_place(&engine, &block, TORSACORE_CONVOLUTION_TYPE);
    blockHost_setInt(&block, 1, kSlot);
    blockHost_setInt(&block, 2, static_cast<int32_t>(ir.size()));
  } else {
    blockHost_place(&engine, &block, 10025);
    std::vector<float> record(ir.size() + 1);
    const int32_t count = static_cast<int32_t>(ir.size());
    std::memcpy(&record[0], &count, 4);
    for (size_t k = 0; k < ir.size(); ++k) record[ir.size() - k] = ir[k];
    block.ctx.paramIndex = 1;
    block.ctx.value = record.data();
    block.desc->setParam(&block.ctx);
    block.ctx.value = nullptr;
  }
  std::vector<float> out(in.size());
  for (size_t at = 0; at < in.size(); at += BLOCKHOST_N) {
    std::memcpy(blockHost_in(&block, 0), &in[at], BLOCKHOST_N * sizeof(float));
    blockHost_process(&block);
    std::memcpy(&out[at], blockHost_out(&block, 0), BLOCKHOST_N * sizeof(float));
  }
  blockHost_remove(&block);
  blockHost_stop(&engine);
  return iw_writeFloats(argv[4], out) ? 0 : 1;
}
