// The graph's doors to the engine's own channel buffers: global input reads
// one engine input channel, global output writes one engine output channel.
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

namespace {

constexpr int32_t kEngineChannels = 8;

struct ChannelCoef {
  int32_t channel;  // negative: none
};

static_assert(sizeof(ChannelCoef) <= 8);

void channelInit(TorsaCore_Block_Ctx* ctx) { spb::coefOf<ChannelCoef>(ctx)->channel = -1; }

void channelSetParam(TorsaCore_Block_Ctx* ctx) {
  if (ctx->paramIndex == 1) spb::coefOf<ChannelCoef>(ctx)->channel = spb::paramInt(ctx);
}

// The engine buffer the block is bound to, or null for none or out of range.
float* engineChannel(const TorsaCore_Block_Ctx* ctx, float** table) {
  const int32_t channel = spb::coefOf<ChannelCoef>(ctx)->channel;
  if (table == nullptr || channel < 0 || channel >= kEngineChannels) return nullptr;
  return table[channel];
}

void inputProcess(TorsaCore_Block_Ctx* ctx) {
  const float* src = engineChannel(ctx, ctx->audio->inputs);
  const size_t bytes = static_cast<size_t>(spb::blockLength(ctx)) * sizeof(float);
  if (src == nullptr)
    std::memset(ctx->output, 0, bytes);
  else
    std::memcpy(ctx->output, src, bytes);
}

void outputProcess(TorsaCore_Block_Ctx* ctx) {
  float* dst = engineChannel(ctx, ctx->audio->outputs);
  if (dst == nullptr) return;
  std::memcpy(dst, ctx->input, static_cast<size_t>(spb::blockLength(ctx)) * sizeof(float));
}

}  // namespace

TorsaCore_Block_Desc* spb_getGlobalInput(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 11000, "QvSPB_GlobalInput", "Global Input", 0, 1, 8, 0, 0, 0, 0);
  desc.init = channelInit;
  desc.setParam = channelSetParam;
  desc.process = inputProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getGlobalOutput(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 11001, "QvSPB_GlobalOutput", "Global Output", 1, 0, 8, 0, 0, 0, 0);
  desc.init = channelInit;
  desc.setParam = channelSetParam;
  desc.process = outputProcess;
  return &desc;
}
