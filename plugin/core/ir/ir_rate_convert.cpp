#include "plugin/core/ir/ir_rate_convert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "plugin/core/ir/window_blackman.h"
#include "plugin/core/rate/fir_kernel.h"

namespace {

// History and both sums start here rather than at zero, so silence never
// drives the filter into subnormal numbers.
constexpr float kTiny = 1e-15f;

constexpr int32_t kPhases = static_cast<int32_t>(RateConvert::kPhaseCount);
// The history index of the first sample of a block when the next output
// needs `need` of its samples.
constexpr int32_t kBlockBase = static_cast<int32_t>(RateConvert::kHistoryLength) + 1;

bool RateUsable(float rate) {
  // False for NaN too; subnormals lie far below the range.
  return std::fpclassify(rate) == FP_NORMAL && rate >= RateConvert::kMinRate && rate <= RateConvert::kMaxRate;
}

// Rows become columns: the design is written tap after tap, the filter reads
// it branch by branch.
void Transpose(float* square, uint32_t side) {
  for (uint32_t r = 0; r < side; ++r) {
    for (uint32_t c = r + 1; c < side; ++c) std::swap(square[r * side + c], square[c * side + r]);
  }
}

}  // namespace

bool RateConvert::SetRates(float inRate, float outRate) {
  if (!RateUsable(inRate) || !RateUsable(outRate)) return false;
  const float s = inRate * static_cast<float>(kPhaseCount) / outRate;
  if (!(s >= 1.0f)) return false;
  intStep_ = static_cast<int32_t>(s);
  fracStep_ = s - static_cast<float>(intStep_);
  inRate_ = inRate;
  outRate_ = outRate;
  return true;
}

bool RateConvert::Init(float inRate, float outRate) {
  ready_ = false;
  if (!SetRates(inRate, outRate)) return false;
  if (!prototype_) prototype_.reset(new (std::nothrow) float[kPrototypeLength]);
  if (!history_) history_.reset(new (std::nothrow) float[kHistorySize]);
  if (!prototype_ || !history_) return false;

  // The cutoff sits at the Nyquist frequency of the lower rate, in the
  // 1152-fold upsampled domain of the prototype.
  cutoff_ = std::min(outRate, inRate) * 0.5f * 2.0f / (static_cast<float>(kPhaseCount) * inRate);
  float* taps = prototype_.get();
  fir_.Design(taps, kPrototypeLength, cutoff_);
  WindowBlackman().Apply(taps, kPrototypeLength);
  // Each branch takes every 1152nd tap: scaled so, each passes 0 Hz at
  // about unity gain.
  QvNSPB_FIR().ScaleToSum(taps, kPrototypeLength, static_cast<float>(kPhaseCount));
  Transpose(taps, kPhaseCount);
  Reset();
  ready_ = true;
  return true;
}

void RateConvert::Reset() {
  phase_ = kPhases / 2;
  frac_ = kTiny;
  need_ = static_cast<int32_t>(kHistoryLength / 2 + 1);
  if (history_) std::fill(history_.get(), history_.get() + kHistorySize, kTiny);
}

uint32_t RateConvert::GetOutputLength(uint32_t n) const {
  if (inRate_ > outRate_) return n;
  return static_cast<uint32_t>(static_cast<float>(n) * outRate_ / inRate_ + 0.5f);
}

bool RateConvert::TakesBlock(uint32_t n) const {
  return n <= kMaxBlock && !(static_cast<float>(n) * outRate_ / inRate_ > static_cast<float>(kMaxBlock));
}

uint32_t RateConvert::SkipUnread(uint32_t n) {
  if (need_ <= kBlockBase) return 0;
  const uint32_t skip = std::min(n, static_cast<uint32_t>(need_ - kBlockBase));
  need_ -= static_cast<int32_t>(skip);
  return skip;
}

int32_t RateConvert::Run(const float* history, uint32_t n, float* out) {
  const float* rows = prototype_.get();
  int32_t j = 1;
  int32_t count = 0;
  while (need_ <= static_cast<int32_t>(n)) {
    const int32_t p = phase_;
    // Past the last branch comes branch 0 of the next sample: the same
    // window one sample earlier.
    const bool wrap = p + 1 >= kPhases;
    const int32_t p2 = wrap ? 0 : p + 1;
    const int32_t j2 = wrap ? j - 1 : j;
    const float d = QvNSPB_FIR::DotFrom(rows + static_cast<size_t>(p) * kTapsPerPhase, 1, history + j,
                                        kTapsPerPhase, kTiny);
    const float e = QvNSPB_FIR::DotFrom(rows + static_cast<size_t>(p2) * kTapsPerPhase, 1, history + j2,
                                        kTapsPerPhase, kTiny);
    out[count++] = (1.0f - frac_) * d + frac_ * e;
    frac_ -= fracStep_;
    if (frac_ < 0.0f) {
      phase_ -= 1;
      frac_ += 1.0f;
    }
    phase_ -= intStep_;
    while (phase_ < 0) {
      phase_ += kPhases;
      need_ += 1;
      j += 1;
    }
  }
  need_ -= static_cast<int32_t>(n);
  return count;
}

void RateConvert::Process(const float* in, uint32_t n, float* out, int32_t& produced) {
  if (!ready_) {
    produced = 0;
    return;
  }
  if (!TakesBlock(n)) return;
  const uint32_t skipped = SkipUnread(n);
  in += skipped;
  n -= skipped;

  float* history = history_.get();
  const int32_t base = kBlockBase - need_;
  if (n > 0) std::memcpy(history + base, in, n * sizeof(float));
  const int32_t before = need_;
  produced = Run(history, n, out);

  // The next output's window starts where this block's outputs stopped;
  // what lies before it is no longer needed. Only the values up to the end
  // of this block are real: the next block lands right behind them.
  const int32_t start = need_ + static_cast<int32_t>(n) - before;  // outputs' j - 1
  const int32_t keep = std::min(kBlockBase - need_, static_cast<int32_t>(kHistoryLength));
  if (start > 0 && keep > 0) std::memmove(history, history + start, static_cast<size_t>(keep) * sizeof(float));
}

void RateConvert::ProcessDirect(const float* in, uint32_t n, float* out, int32_t& produced) {
  if (!ready_) {
    produced = 0;
    return;
  }
  produced = Run(in, n, out);
}
