// probe swap slot|cabinet IR1 IR2 BLOCK IN OUT
//
// Runs IN (float32, whole 16-sample blocks) through a convolution block that
// plays IR1 from the start and is handed IR2 (both float32 taps in forward
// order, at most 2048) just before block BLOCK, and writes its output.
// slot: QvSPB_Convolution reading slot 17, then slot 18, of a store the
// probe publishes as the engine would (it switches at once); cabinet:
// QvSPB_ConvolutionCabinetIr given each response as its parameter record
// (it fades from one to the other).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/blocks/tests/host/block_host.h"
#include "probe.h"

namespace {

void sendRecord(BlockHost_Block* block, const std::vector<float>& ir) {
  std::vector<float> record(ir.size() + 1);
  const int32_t count = static_cast<int32_t>(ir.size());
  std::memcpy(&record[0], &count, 4);
  for (size_t k = 0; k < ir.size(); ++k) record[ir.size() - k] = ir[k];
  block->ctx.paramIndex = 1;
  block->ctx.value = record.data();
  block->desc->setParam(&block->ctx);
  block->ctx.value = nullptr;
}

void writeSlot(std::vector<float>* store, std::vector<int32_t>* flags, int32_t slot, const std::vector<float>& ir) {
  float* s = store->data() + static_cast<size_t>(slot) * TORSACORE_IR_TAPS;
  for (size_t k = 0; k < ir.size(); ++k) s[TORSACORE_IR_TAPS - 1 - k] = ir[k];
  (*flags)[static_cast<size_t>(slot)] = 1;
}

}  // namespace

int probe_swap(int argc, char** argv) {
  const bool slot = argc == 7 && std::strcmp(argv[1], "slot") == 0;
  const bool cabinet = argc == 7 && std::strcmp(argv[1], "cabinet") == 0;
  if (!slot && !cabinet) {
    std::fprintf(stderr, "usage: swap slot|cabinet IR1 IR2 BLOCK IN OUT\n");
    return 2;
  }
  std::vector<float> first, second, in;
  if (!iw_readFloats(argv[2], &first) || !iw_readFloats(argv[3], &second) || !iw_readFloats(argv[5], &in)) return 1;
  const long swapAt = std::strtol(argv[4], nullptr, 10);
  if (first.size() > TORSACORE_IR_TAPS || second.size() > TORSACORE_IR_TAPS || in.size() % BLOCKHOST_N != 0 ||
      swapAt < 0) {
    std::fprintf(stderr, "swap: at most 2048 taps, whole blocks of input and a block number\n");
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
    writeSlot(&store, &flags, 17, first);
    writeSlot(&store, &flags, 18, second);
    blockHost_place(&engine, &block, TORSACORE_CONVOLUTION_TYPE);
    blockHost_setInt(&block, 1, 17);
    blockHost_setInt(&block, 2, static_cast<int32_t>(first.size()));
  } else {
    blockHost_place(&engine, &block, 10025);
    sendRecord(&block, first);
  }
  std::vector<float> out(in.size());
  for (size_t at = 0, t = 0; at < in.size(); at += BLOCKHOST_N, ++t) {
    if (t == static_cast<size_t>(swapAt)) {
      if (slot) {
        blockHost_setInt(&block, 1, 18);
        blockHost_setInt(&block, 2, static_cast<int32_t>(second.size()));
      } else {
        sendRecord(&block, second);
      }
    }
    std::memcpy(blockHost_in(&block, 0), &in[at], BLOCKHOST_N * sizeof(float));
    blockHost_process(&block);
    std::memcpy(&out[at], blockHost_out(&block, 0), BLOCKHOST_N * sizeof(float));
  }
  blockHost_remove(&block);
  blockHost_stop(&engine);
  return iw_writeFloats(argv[6], out) ? 0 : 1;
}
