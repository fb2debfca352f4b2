/*
 * Drives one convolution block by hand: the constructor gives it memory, loads the taps and runs
 * it until it settles, and Run then feeds it 16 samples at a time.
 */
#include "bench/peers/cabinet_convolution.h"

#include <xmmintrin.h>

#include <cstring>

#include "engine/blocks/getters.h"

namespace {

constexpr int32_t kBlock = 16;

// Floats enough for `bytes`, so the area keeps a float's alignment and more.
size_t floatsFor(uint64_t bytes) { return static_cast<size_t>((bytes + 3) / 4 + 4); }

}  // namespace

CabinetConvolution::CabinetConvolution(const std::vector<float>& taps) {
  TorsaCore_Block_Desc* desc = spb_getConvolutionCabinetIr();
  coef_.assign(floatsFor(desc->coefBytes), 0.0f);
  state_.assign(floatsFor(desc->stateBytes), 0.0f);
  input_.assign(kBlock, 0.0f);
  output_.assign(kBlock, 0.0f);
  audio_.sampleRate = 48000;
  audio_.blockLength = kBlock;
  audio_.channelStride = kBlock;
  ctx_.audio = &audio_;
  // The context keeps bare pointers into these vectors, so they must not be resized from here on.
  ctx_.coef = coef_.data();
  ctx_.state = state_.data();
  ctx_.input = input_.data();
  ctx_.output = output_.data();
  desc->init(&ctx_);
  // The response arrives reversed, behind its tap count.
  const int32_t count = static_cast<int32_t>(taps.size() < 2048 ? taps.size() : 2048);
  std::vector<float> record(static_cast<size_t>(count) + 1);
  // Copies the count's integer bits, not its value as a float. With 3 taps, taps[0] lands in
  // record[3] and taps[2] in record[1].
  std::memcpy(record.data(), &count, sizeof count);
  for (int32_t k = 0; k < count; ++k) record[static_cast<size_t>(count - k)] = taps[static_cast<size_t>(k)];
  ctx_.paramIndex = 1;
  ctx_.value = record.data();
  desc->setParam(&ctx_);
  ctx_.value = nullptr;
  desc_ = desc;
  // Fifteen hops of cross-fade, then a few more.
  const uint32_t saved = _mm_getcsr();
  // Sets flush-to-zero and denormals-are-zero for the 320 silent blocks below; Run uses whatever
  // mode its caller has.
  _mm_setcsr(saved | 0x8040u);
  for (int32_t block = 0; block < 20 * 256 / kBlock; ++block) desc_->process(&ctx_);
  _mm_setcsr(saved);
}

CabinetConvolution::~CabinetConvolution() {
  if (desc_ != nullptr && desc_->release != nullptr) desc_->release(&ctx_);
}

// A tail shorter than 16 samples is neither read nor written.
void CabinetConvolution::Run(const float* in, float* out, int32_t frames) {
  for (int32_t at = 0; at + kBlock <= frames; at += kBlock) {
    std::memcpy(input_.data(), in + at, kBlock * sizeof(float));
    desc_->process(&ctx_);
    std::memcpy(out + at, output_.data(), kBlock * sizeof(float));
  }
}
