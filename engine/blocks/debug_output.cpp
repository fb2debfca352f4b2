// A tap that appends its input, block by block, to one file per process so
// that a graph's signals can be inspected offline. Each record is a 16-byte
// header {u16 sample count, u16 stream id, 4 zero bytes, u64 instance id}
// followed by the samples as little-endian 32-bit floats.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

namespace {

constexpr const char* kFileName = "QvSPB_DebugOutput.bin";
constexpr int32_t kMaxRecordSamples = 64;

struct DebugCoef {
  int32_t streamId;
  int32_t enabled;
};

static_assert(sizeof(DebugCoef) == 8);

std::atomic<std::FILE*> g_file{nullptr};
// Guards only the open, which init may run from several engines at once; a
// second open would truncate what the first one has written.
std::mutex g_openLock;

void put16(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, uint32_t v) {
  for (int b = 0; b < 4; ++b) p[b] = static_cast<unsigned char>(v >> (8 * b));
}

void put64(unsigned char* p, uint64_t v) {
  for (int b = 0; b < 8; ++b) p[b] = static_cast<unsigned char>(v >> (8 * b));
}

void debugInit(TorsaCore_Block_Ctx* ctx) {
  DebugCoef* coef = spb::coefOf<DebugCoef>(ctx);
  coef->streamId = 0;
  coef->enabled = 1;
  if (g_file.load(std::memory_order_acquire) != nullptr) return;
  std::lock_guard<std::mutex> hold(g_openLock);
  if (g_file.load(std::memory_order_relaxed) != nullptr) return;
  std::FILE* file = std::fopen(kFileName, "wb");
  if (file == nullptr) return;
  std::printf("Opened DSP debug output stream: %s\n", kFileName);
  g_file.store(file, std::memory_order_release);
}

void debugSetParam(TorsaCore_Block_Ctx* ctx) {
  DebugCoef* coef = spb::coefOf<DebugCoef>(ctx);
  if (ctx->paramIndex == 1) coef->streamId = spb::paramInt(ctx);
  if (ctx->paramIndex == 2) coef->enabled = spb::paramInt(ctx);
}

void debugProcess(TorsaCore_Block_Ctx* ctx) {
  const DebugCoef* coef = spb::coefOf<DebugCoef>(ctx);
  std::FILE* file = g_file.load(std::memory_order_acquire);
  if (coef->enabled == 0 || file == nullptr) return;
  int32_t n = spb::blockLength(ctx);
  if (n < 0) n = 0;
  if (n > kMaxRecordSamples) n = kMaxRecordSamples;
  // One write per record keeps records of concurrent engines whole.
  unsigned char record[16 + 4 * kMaxRecordSamples];
  put16(record, static_cast<uint32_t>(n));
  put16(record + 2, static_cast<uint32_t>(coef->streamId) & 0xffffu);
  put32(record + 4, 0);
  put64(record + 8, reinterpret_cast<uintptr_t>(ctx->coef));
  for (int32_t i = 0; i < n; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &ctx->input[i], sizeof bits);
    put32(record + 16 + 4 * i, bits);
  }
  std::fwrite(record, 1, 16 + 4 * static_cast<size_t>(n), file);
}

}  // namespace

TorsaCore_Block_Desc* spb_getDebugOutput(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 11002, "QvSPB_DebugOutput", "Debug Output", 1, 0, 8, 0, 0, 0, 0);
  desc.init = debugInit;
  desc.setParam = debugSetParam;
  desc.process = debugProcess;
  return &desc;
}
