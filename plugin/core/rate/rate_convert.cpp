/*
 * Resamples blocks of audio by sliding a 36-tap window over staged input and blending two
 * neighbouring filter phases for each output frame. Setup must succeed first: it stores the step
 * per output, designs the taps and resets the stream. Each convert call drops input no window will
 * read, stages the rest behind the kept history, and lets Run walk the phase and call back for
 * every output. The phase, fraction, pending count and history carry over between calls, so
 * consecutive blocks join without a seam.
 */
#include "plugin/core/rate/rate_convert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "plugin/core/rate/blackman_window.h"

namespace {

// Staging starts here rather than at zero, and every sum carries it, so the
// filter never runs into denormals on silence.
constexpr float kTiny = 1e-15f;
// The window of one output reads history index 0 (the wrapped phase) up to
// index 36; new input lands at 37 - pending.
constexpr int32_t kWindowEnd = 37;

// Full scale is the largest positive integer, so 32767 stages as about 1.0 and -32768 lands just
// below -1.0.
constexpr float kPcm16Scale = 32767.0f;
constexpr float kPcm24Scale = 8388607.0f;

int32_t FormatCode(int32_t bits) {
  switch (bits) {
    case 16: return QvSPB_RateConvert::kPcm16;
    case 24: return QvSPB_RateConvert::kPcm24;
    case 32: return QvSPB_RateConvert::kFloat32;
    default: return -1;
  }
}

uint32_t BytesPerSample(int32_t format) {
  return format == QvSPB_RateConvert::kPcm16 ? 2u : format == QvSPB_RateConvert::kPcm24 ? 3u : 4u;
}

bool RateUsable(float rate) {
  // The comparisons are false for NaN; denormals lie far below the range.
  return std::fpclassify(rate) == FP_NORMAL && rate >= QvSPB_RateConvert::kMinRate &&
         rate <= QvSPB_RateConvert::kMaxRate;
}

// Samples of one channel in `format` (little-endian) into floats.
void StageInput(const void* src, int32_t format, uint32_t n, float* dst) {
  const auto* bytes = static_cast<const unsigned char*>(src);
  switch (format) {
    case QvSPB_RateConvert::kPcm16:
      for (uint32_t i = 0; i < n; ++i, bytes += 2) {
        // Built from single bytes, so the source needs no alignment. The cast to int16_t restores
        // the sign: FF FF becomes -1.
        const auto v = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
        dst[i] = static_cast<float>(v) * (1.0f / kPcm16Scale);
      }
      break;
    case QvSPB_RateConvert::kPcm24:
      for (uint32_t i = 0; i < n; ++i, bytes += 3) {
        const int32_t u = bytes[0] | bytes[1] << 8 | bytes[2] << 16;
        // Sign extension of 24 bits: 0xFFFFFF turns into 0x7FFFFF by the exclusive or, and
        // subtracting 0x800000 leaves -1.
        const int32_t v = (u ^ 0x800000) - 0x800000;
        dst[i] = static_cast<float>(v) * (1.0f / kPcm24Scale);
      }
      break;
    default:
      for (uint32_t i = 0; i < n; ++i, bytes += 4) {
        const uint32_t word = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        std::memcpy(&dst[i], &word, 4);
      }
      break;
  }
}

// Rounds after clamping, so the conversion to an integer is always defined.
int32_t ToInteger(float x, float scale, float low, float high) {
  // The argument order matters for NaN: max keeps `low` when the comparison is false, so NaN comes
  // out as the lowest value. 1.2 at 16 bits clamps to 32767.
  return static_cast<int32_t>(std::lrint(std::min(high, std::max(low, x * scale))));
}

// Every second float of `interleaved` from `channel` on, in `format`.
void WriteOutput(const float* interleaved, uint32_t channel, uint32_t n, int32_t format, void* dst) {
  auto* bytes = static_cast<unsigned char*>(dst);
  const float* src = interleaved + channel;
  switch (format) {
    case QvSPB_RateConvert::kPcm16:
      for (uint32_t i = 0; i < n; ++i, bytes += 2) {
        // Shifting an unsigned copy gives the two's complement bytes of negative values as well:
        // -2 is written as FE FF.
        const auto v = static_cast<uint32_t>(ToInteger(src[2 * i], kPcm16Scale, -32768.0f, 32767.0f));
        bytes[0] = static_cast<unsigned char>(v);
        bytes[1] = static_cast<unsigned char>(v >> 8);
      }
      break;
    case QvSPB_RateConvert::kPcm24:
      for (uint32_t i = 0; i < n; ++i, bytes += 3) {
        const auto v = static_cast<uint32_t>(ToInteger(src[2 * i], kPcm24Scale, -8388608.0f, 8388607.0f));
        bytes[0] = static_cast<unsigned char>(v);
        bytes[1] = static_cast<unsigned char>(v >> 8);
        bytes[2] = static_cast<unsigned char>(v >> 16);
      }
      break;
    default:
      for (uint32_t i = 0; i < n; ++i, bytes += 4) {
        uint32_t word;
        // Floats go out bit for bit without clamping, so values above full scale pass through.
        std::memcpy(&word, &src[2 * i], 4);
        bytes[0] = static_cast<unsigned char>(word);
        bytes[1] = static_cast<unsigned char>(word >> 8);
        bytes[2] = static_cast<unsigned char>(word >> 16);
        bytes[3] = static_cast<unsigned char>(word >> 24);
      }
      break;
  }
}

}  // namespace

QvSPB_RateConvert::QvSPB_RateConvert() {
  std::fill(std::begin(taps_), std::end(taps_), 0.0f);
  SplitPhases();
  Reset();
}

// phaseTaps_ is a rearranged copy of taps_ and must be rebuilt after each change to them. Row 2,
// for example, takes taps 2, 38, 74 and so on.
void QvSPB_RateConvert::SplitPhases() {
  for (int32_t p = 0; p < kPhases; ++p) {
    for (int32_t m = 0; m < kTapsPerPhase; ++m) phaseTaps_[p][m] = taps_[p + kPhases * m];
  }
}

bool QvSPB_RateConvert::SetFormats(int32_t inBits, int32_t outBits) {
  const int32_t in = FormatCode(inBits);
  const int32_t out = FormatCode(outBits);
  // Both codes are checked before either is stored, so a refused call leaves the old pair in
  // place.
  if (in < 0 || out < 0) return false;
  inputFormat_ = in;
  outputFormat_ = out;
  return true;
}

bool QvSPB_RateConvert::SetRates(float inRate, float outRate) {
  if (!RateUsable(inRate) || !RateUsable(outRate)) return false;
  // The step is how many phases one output frame moves through the input: 44100 to 48000 Hz gives
  // 33.075, kept as 33 and 0.075. A step below 1 would be more than 36 times upsampling.
  const float s = inRate * static_cast<float>(kPhases) / outRate;
  if (!(s >= 1.0f)) return false;
  stepInt_ = static_cast<int32_t>(s);
  stepFrac_ = s - static_cast<float>(stepInt_);
  inRate_ = inRate;
  outRate_ = outRate;
  return true;
}

bool QvSPB_RateConvert::Setup(const QvSPB_RateFormat& in, const QvSPB_RateFormat& out) {
  bool ok = SetFormats(in.bits, out.bits);
  // SetRates stands first so that it runs even after refused formats; either half may therefore be
  // stored although the setup as a whole fails.
  ok = SetRates(in.rate, out.rate) && ok;
  // Half the slower rate, as a fraction of half the 36 times finer input rate: equal rates give
  // 1/36, and 96000 to 48000 Hz gives 1/72.
  cutoff_ = std::min(inRate_, outRate_) * 0.5f * 2.0f / (inRate_ * static_cast<float>(kPhases));
  if (ok) fir_.DesignSinc(taps_, kTaps, cutoff_);
  // A refused setup still windows and scales whatever the taps held; they are
  // never used until a setup succeeds.
  QvNSPB_Blackman().Apply(taps_, kTaps);
  // The taps are shared out over 36 phases, so a total of 36 leaves each phase summing to about 1
  // and a constant signal keeps its level. The split must come after this.
  fir_.ScaleToSum(taps_, kTaps, static_cast<float>(kPhases));
  SplitPhases();
  Reset();
  ready_ = ok;
  return ok;
}

void QvSPB_RateConvert::Reset() {
  // pending_ counts the input frames still needed before the next output. At 19, new input lands
  // at index 18 and the nineteenth frame fills index 36, the last one the window reads.
  phase_ = 18;
  frac_ = kTiny;
  pending_ = 19;
  for (auto& channel : stage_) std::fill(std::begin(channel), std::end(channel), kTiny);
  std::fill(std::begin(outStage_), std::end(outStage_), kTiny);
}

uint32_t QvSPB_RateConvert::OutputFramesFor(uint32_t n) const {
  // The addend rounds up but leaves whole results alone: from 44100 to 48000 Hz, 441 frames give
  // 480 and 100 frames give 109.
  const double frames = static_cast<double>(n) * outRate_ / inRate_ + 0.99999;
  return static_cast<uint32_t>(frames);
}

bool QvSPB_RateConvert::Oversized(uint32_t n) const {
  // The output side can be the tighter limit: 40960 frames from 44100 to 48000 Hz would make over
  // 44500, more than the output staging holds.
  return n > kMaxFrames || static_cast<double>(n) * outRate_ / inRate_ > static_cast<double>(kMaxFrames);
}

uint32_t QvSPB_RateConvert::SkipUnread(uint32_t n) {
  // Afterwards either the block is used up or pending_ is at most 37, so the landing index 37 -
  // pending_ cannot go negative. With pending_ at 40, three frames are dropped and the rest land
  // at index 0.
  if (pending_ <= kWindowEnd) return 0;
  const uint32_t skip = std::min(n, static_cast<uint32_t>(pending_ - kWindowEnd));
  pending_ -= static_cast<int32_t>(skip);
  return skip;
}

// Emits one output for as long as all frames its window needs are staged. Position is kept as a
// falling phase plus fraction, worked on in locals and stored back once at the end.
template <typename Emit>
uint32_t QvSPB_RateConvert::Run(uint32_t n, uint32_t channels, Emit&& emit) {
  const auto limit = static_cast<int32_t>(n);
  int32_t phase = phase_;
  float frac = frac_;
  int32_t pending = pending_;
  uint32_t consumed = 0;
  uint32_t produced = 0;
  while (pending <= limit) {
    emit(produced, consumed, phase, frac);
    ++produced;
    // The fraction runs down with the phase, so going below zero borrows one whole phase.
    frac -= stepFrac_;
    if (frac < 0.0f) {
      --phase;
      frac += 1.0f;
    }
    // At equal rates the step is 36: phase 18 becomes -18, one wrap restores 18, and the window
    // moves on one input frame per output.
    phase -= stepInt_;
    if (phase < 0) {
      // Each wrap below phase 0 moves the window on by one input frame.
      const int32_t wraps = (kPhases - 1 - phase) / kPhases;
      phase += wraps * kPhases;
      consumed += static_cast<uint32_t>(wraps);
      pending += wraps;
    }
  }
  phase_ = phase;
  frac_ = frac;
  // Counted from the end of this block, so the next block lands directly behind the frames staged
  // now.
  pending_ = pending - limit;
  if (produced > 0) KeepHistory(consumed, channels);
  return produced;
}

void QvSPB_RateConvert::KeepHistory(uint32_t consumed, uint32_t channels) {
  // With 37 or more frames still to come, the next window lies wholly in
  // input not yet seen: nothing here is history any more.
  if (consumed == 0 || pending_ >= kWindowEnd) return;
  for (uint32_t c = 0; c < channels; ++c) {
    // pending_ is at least 1 here, so the next input lands at index 36 or lower and 36 floats are
    // all the history needed. The ranges overlap for small moves, hence memmove.
    std::memmove(stage_[c], stage_[c] + consumed, kTapsPerPhase * sizeof(float));
  }
}

void QvSPB_RateConvert::ConvertMono(const float* in, uint32_t n, float* out, uint32_t* produced) {
  if (!ready_ || Oversized(n)) {
    *produced = 0;
    return;
  }
  const uint32_t skipped = SkipUnread(n);
  n -= skipped;
  float* staged = stage_[0];
  // The whole block is staged before the first write to `out`, so both may be the same buffer.
  // Only channel 0 is kept up to date here, so a stream should not switch to ConvertStereo without
  // a Reset.
  if (n > 0) std::memcpy(staged + (kWindowEnd - pending_), in + skipped, n * sizeof(float));
  const auto& rows = phaseTaps_;
  *produced = Run(n, 1, [&](uint32_t k, uint32_t at, int32_t phase, float frac) {
    // Past phase 35 comes phase 0 of the next frame: the same window one
    // frame earlier.
    const bool wrap = phase == kPhases - 1;
    const float* x = staged + at;
    const float a = QvNSPB_FIR::DotFrom(rows[phase], 1, x + 1, kTapsPerPhase, kTiny);
    const float b = QvNSPB_FIR::DotFrom(rows[wrap ? 0 : phase + 1], 1, wrap ? x : x + 1, kTapsPerPhase, kTiny);
    // A fraction of 0.25 takes three quarters of this phase and one quarter of the next.
    out[k] = (1.0f - frac) * a + frac * b;
  });
}

void QvSPB_RateConvert::ConvertStereo(const void* in0, const void* in1, uint32_t n, void* out0, void* out1,
                                      uint32_t* produced) {
  if (!ready_ || Oversized(n)) {
    *produced = 0;
    return;
  }
  const uint32_t skipped = SkipUnread(n);
  n -= skipped;
  if (n > 0) {
    // Skipped frames are turned into bytes because the input pointers carry no type: 10 frames of
    // packed 24-bit input are 30 bytes.
    const uint32_t offset = skipped * BytesPerSample(inputFormat_);
    const uint32_t at = static_cast<uint32_t>(kWindowEnd - pending_);
    StageInput(static_cast<const unsigned char*>(in0) + offset, inputFormat_, n, stage_[0] + at);
    StageInput(static_cast<const unsigned char*>(in1) + offset, inputFormat_, n, stage_[1] + at);
  }
  const auto& rows = phaseTaps_;
  const float* left = stage_[0];
  const float* right = stage_[1];
  float* staged = outStage_;
  const uint32_t count = Run(n, 2, [&](uint32_t k, uint32_t at, int32_t phase, float frac) {
    const bool wrap = phase == kPhases - 1;
    const float* tapsA = rows[phase];
    const float* tapsB = rows[wrap ? 0 : phase + 1];
    const uint32_t fromB = wrap ? at : at + 1;
    const float la = QvNSPB_FIR::DotEach(tapsA, 1, left + at + 1, kTapsPerPhase, kTiny);
    const float lb = QvNSPB_FIR::DotEach(tapsB, 1, left + fromB, kTapsPerPhase, kTiny);
    const float ra = QvNSPB_FIR::DotEach(tapsA, 1, right + at + 1, kTapsPerPhase, kTiny);
    const float rb = QvNSPB_FIR::DotEach(tapsB, 1, right + fromB, kTapsPerPhase, kTiny);
    staged[2 * k] = (1.0f - frac) * la + frac * lb;
    staged[2 * k + 1] = (1.0f - frac) * ra + frac * rb;
  });
  // Conversion to the output format waits until all filtering is done, working from the
  // interleaved floats, so the outputs may reuse the input buffers.
  WriteOutput(outStage_, 0, count, outputFormat_, out0);
  WriteOutput(outStage_, 1, count, outputFormat_, out1);
  *produced = count;
}
