#include "plugin/core/ir/impulse_response.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "plugin/core/base/byte_order.h"
#include "plugin/core/ir/ir_rate_convert.h"
#include "plugin/core/ir/ir_sample_convert.h"
#include "plugin/core/ir/window_hann.h"

namespace {

struct FreeDeleter {
  void operator()(float* p) const { std::free(p); }
};
using FloatBlock = std::unique_ptr<float, FreeDeleter>;

float* AllocateFloats(uint64_t n) {
  if (n == 0 || n > SIZE_MAX / sizeof(float)) return nullptr;
  return static_cast<float*>(std::malloc(static_cast<size_t>(n) * sizeof(float)));
}

}  // namespace

uint64_t QvImpulseResponse::FramesNeeded(uint32_t rate) {
  if (rate == kEngineRate) return kEngineLength;
  // The last output reads up to the filter's 577 samples past its own input
  // position; a margin covers the wraps of the phase.
  const double inputs = std::ceil(static_cast<double>(kEngineLength) * rate / kEngineRate);
  return static_cast<uint64_t>(inputs) + RateConvert::kHistoryLength + 8;
}

void QvImpulseResponse::MixToMono(float* samples, uint64_t count, int32_t mode) {
  const uint64_t frames = count / 2;
  for (uint64_t i = 0; i < frames; ++i) {
    const float left = samples[2 * i];
    const float right = samples[2 * i + 1];
    samples[i] = mode == 1 ? right : mode == 2 ? 0.5f * right + 0.5f * left : left;
  }
}

void QvImpulseResponse::FadeTail(float* samples, uint64_t count) {
  // A tail at exactly 0 (silence, or the zeros after a short response)
  // needs no fade; NaN is not 0 and gets one.
  if (count == 0 || samples[count - 1] == 0.0f) return;
  float window[WindowHann::kLength];
  WindowHann().Generate(window);
  for (uint64_t k = 0; k < kFadeLength && k < count; ++k) samples[count - 1 - k] *= window[k];
}

int32_t QvImpulseResponse::CheckPeak(const float* samples, uint64_t count, double dB) {
  const double limit = std::pow(10.0, dB / 20.0);
  for (uint64_t i = 0; i < count; ++i) {
    // NaN fails too: the engine cannot convolve with it.
    if (!(std::fabs(static_cast<double>(samples[i])) <= limit)) return kTooLoud;
  }
  return 0;
}

uint32_t QvImpulseResponse::Resample(uint32_t rate, const float* samples, uint64_t count, float*& out) {
  out = nullptr;
  // The converter's block limits are 32-bit counts.
  if (count == 0 || count > UINT32_MAX - RateConvert::kHistoryLength) return 0;
  const auto n = static_cast<uint32_t>(count);
  const auto inRate = static_cast<float>(rate);
  std::unique_ptr<RateConvert> converter(new (std::nothrow) RateConvert());
  if (!converter || !converter->Init(inRate, static_cast<float>(kEngineRate))) return 0;

  // The outputs of n inputs come to about n × 48000 / rate: room for that
  // and a little more, then every piece goes through a scratch block so
  // nothing can be written past the end.
  const double expected = std::ceil(static_cast<double>(n) * kEngineRate / inRate);
  const uint64_t capacity = std::max<uint64_t>(converter->GetOutputLength(n), static_cast<uint64_t>(expected)) + 2;
  FloatBlock result(AllocateFloats(capacity));
  FloatBlock scratch(AllocateFloats(RateConvert::kMaxBlock + 8));
  if (!result || !scratch) return 0;

  // Pieces within both limits of one Process call.
  uint32_t piece = RateConvert::kMaxBlock;
  if (inRate < static_cast<float>(kEngineRate)) {
    piece = static_cast<uint32_t>(std::floor(static_cast<double>(RateConvert::kMaxBlock) * inRate / kEngineRate));
  }
  while (piece > 1 && !converter->TakesBlock(piece)) --piece;

  uint64_t written = 0;
  auto take = [&](const float* in, uint32_t k) {
    int32_t produced = 0;
    converter->Process(in, k, scratch.get(), produced);
    const uint64_t room = capacity - written;
    const uint64_t keep = std::min<uint64_t>(static_cast<uint64_t>(std::max(produced, 0)), room);
    std::memcpy(result.get() + written, scratch.get(), keep * sizeof(float));
    written += keep;
  };
  for (uint32_t at = 0; at < n; at += piece) take(samples + at, std::min(piece, n - at));
  // Zeros for half the filter bring out what it still holds.
  const float zeros[RateConvert::kHistoryLength / 2] = {};
  take(zeros, converter->GetDelay());

  if (written == 0) return 0;
  out = result.release();
  return static_cast<uint32_t>(written);
}

int32_t QvImpulseResponse::ConvertToEngineFormat(float*& samples, uint64_t& count, uint64_t& channels, int32_t mode) {
  samples = nullptr;
  count = 0;
  channels = 0;
  if (!audioFile_) return kNoAudio;
  QvAudioFile& file = *audioFile_;
  const uint32_t c = file.GetChannels();
  const uint32_t b = file.GetBitsPerSample() / 8u;
  if ((c != 1 && c != 2) || b < 1 || b > 4) return kUnsupportedAudio;
  const int32_t format = file.GetSampleFormat();
  if (format == QvAudioFile::kSampleFormatFloat ? b != 4
                                                : format != QvAudioFile::kSampleFormatSigned &&
                                                      format != QvAudioFile::kSampleFormatUnsigned) {
    return kUnsupportedAudio;
  }

  // Only the samples that reach the 2048 outputs are converted: a long file
  // costs no more than a short one, with the same result.
  const uint32_t rate = file.GetSampleRate();
  uint64_t n = file.GetDataSize() / b;
  n = std::min(n, FramesNeeded(rate) * c);
  const auto* data = static_cast<const uint8_t*>(file.GetData());
  if (data == nullptr) n = 0;
  FloatBlock converted(AllocateFloats(n));
  if (!converted) return kNoMemory;
  if (format == QvAudioFile::kSampleFormatFloat) {
    for (uint64_t i = 0; i < n; ++i) converted.get()[i] = std::bit_cast<float>(QvByteOrder::LoadU32LE(data + 4 * i));
  } else {
    QvIRSamples::WordsToFloats(data, n, b, format == QvAudioFile::kSampleFormatSigned, converted.get());
  }

  if (c == 2) {
    MixToMono(converted.get(), n, mode);
    n /= 2;
  }
  if (rate != kEngineRate) {
    float* resampled = nullptr;
    n = Resample(rate, converted.get(), n, resampled);
    converted.reset(resampled);
    if (n == 0) return kNoMemory;
  }
  if (n < kEngineLength) {
    FloatBlock padded(static_cast<float*>(std::calloc(kEngineLength, sizeof(float))));
    if (!padded) return kNoMemory;
    std::memcpy(padded.get(), converted.get(), static_cast<size_t>(n) * sizeof(float));
    converted = std::move(padded);
  }

  FadeTail(converted.get(), kEngineLength);
  const int32_t peak = CheckPeak(converted.get(), kEngineLength, kPeakDB);
  samples = converted.release();
  count = kEngineLength;
  channels = 1;
  return peak;
}
