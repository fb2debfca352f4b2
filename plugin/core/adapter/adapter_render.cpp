// The adapter's render path: preparing for a host format, and one host block
// through the input level and meter, the engine at 48000 Hz, the start-up
// dip, the mono sum and the output meter. At host rates other than 48000 Hz
// the input is converted up or down before the engine and back after it, the
// way back through the output FIFO.
//
// Render runs on the audio thread: it allocates nothing and takes no lock.
// The processor runs it only while it holds its own lock without waiting, so
// Prepare, Start and Stop never run at the same time.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "plugin/core/adapter/engine_table.h"
#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/base/core_result.h"

namespace {

// Frames of room past a block's own in each work buffer, for the frame or two
// a converter makes more than the nominal count as its phase falls.
constexpr uint32_t kWorkMargin = 128;
// The delays of the two converters and the FIFO, in host frames, past the
// engine's own latency.
constexpr int32_t kConverterLatency = 25;
constexpr float kConverterTaps = 18.0f;

void Zero(float* x, uint32_t n) {
  if (x != nullptr && n > 0) std::memset(x, 0, n * sizeof(float));
}

}  // namespace

void K47CoreAdapter::FreeRateConverters() {
  inputConverter_.reset();
  outputConverter_.reset();
  fifo_.reset();
  work_.reset();
  engineIn_[0] = engineIn_[1] = nullptr;
  engineOut_[0] = engineOut_[1] = nullptr;
  silence_ = nullptr;
  workLength_ = 0;
  piece_ = 0;
  prepared_ = false;
}

int32_t K47CoreAdapter::Prepare(float sampleRate, uint32_t maxBlock, uint32_t numIn, uint32_t numOut) {
  // Whatever goes wrong below leaves the adapter unprepared, so that Render
  // answers with silence instead of reaching for buffers that are not there.
  FreeRateConverters();
  if (maxBlock == 0 || numIn < 1 || numIn > 2 || numOut < 1 || numOut > 2) return QvCoreResult::kBadArgument;
  uint32_t piece = std::min(maxBlock, kMaxPiece);
  uint32_t work = piece;
  // A NaN rate differs from 48000 too, and the converters refuse it.
  if (sampleRate != kEngineRate) {
    inputConverter_.reset(new (std::nothrow) QvSPB_RateConvert);
    outputConverter_.reset(new (std::nothrow) QvSPB_RateConvert);
    fifo_.reset(new (std::nothrow) QvAudioFifo);
    const QvSPB_RateFormat hostIn{sampleRate, static_cast<int32_t>(numIn), 32};
    const QvSPB_RateFormat engineIn{kEngineRate, static_cast<int32_t>(numIn), 32};
    const QvSPB_RateFormat engineOut{kEngineRate, static_cast<int32_t>(numOut), 32};
    const QvSPB_RateFormat hostOut{sampleRate, static_cast<int32_t>(numOut), 32};
    if (!inputConverter_ || !outputConverter_ || !fifo_ || !inputConverter_->Setup(hostIn, engineIn) ||
        !outputConverter_->Setup(engineOut, hostOut)) {
      FreeRateConverters();
      return QvCoreResult::kBadArgument;
    }
    // Neither converter takes a block of more than kMaxFrames frames in or
    // out: at low host rates a piece shrinks until its 48 kHz frames fit,
    // with a frame to spare for the phase.
    const double fit =
        std::floor(static_cast<double>(QvSPB_RateConvert::kMaxFrames - 2) * sampleRate / kEngineRate);
    piece = std::min(piece, static_cast<uint32_t>(std::max(1.0, fit)));
    work =
        static_cast<uint32_t>(static_cast<float>(piece) * kEngineRate / sampleRate + 0.99999f) + kWorkMargin;
    const uint32_t pad = static_cast<uint32_t>(sampleRate / kEngineRate * kConverterTaps) + 26;
    if (!fifo_->Init(2 * piece + pad, numOut)) {
      FreeRateConverters();
      return QvCoreResult::kBadArgument;
    }
    // The first pad frames out are silence: they keep the FIFO from running
    // short while the converters fill.
    fifo_->SetPad(pad);
  }
  work_.reset(new (std::nothrow) float[4 * static_cast<size_t>(work) + piece]());
  if (!work_) {
    FreeRateConverters();
    return QvCoreResult::kBadArgument;
  }
  float* at = work_.get();
  engineIn_[0] = at;
  engineIn_[1] = at + work;
  engineOut_[0] = at + 2 * static_cast<size_t>(work);
  engineOut_[1] = at + 3 * static_cast<size_t>(work);
  silence_ = at + 4 * static_cast<size_t>(work);
  workLength_ = work;
  piece_ = piece;
  sampleRate_ = sampleRate;
  inChannels_ = numIn;
  outChannels_ = numOut;

  for (Nvkp_GainMeter* meter : {&inputMeter_, &outputMeter_}) {
    meter->SetGainActive(true);
    meter->SetMetering(true);
    meter->SetGainDbNow(0.0f);
    meter->SetSampleRate(kEngineRate);
  }
  monoOutput_ = numOut == 1;
  prepared_ = true;
  return 0;
}

int32_t K47CoreAdapter::Render(const float* const* in, float* const* out, uint32_t frames, uint32_t numIn,
                               uint32_t numOut) {
  if (!prepared_) {
    for (uint32_t c = 0; c < numOut && out != nullptr; ++c) Zero(out[c], frames);
    latency_ = 0;
    return QvCoreResult::kBadArgument;
  }
  // Longer blocks than the buffers were made for go through piece by piece;
  // the converters and the FIFO carry on across the pieces as across blocks.
  int32_t result = 0;
  uint32_t done = 0;
  do {
    const uint32_t n = std::min(piece_, frames - done);
    result = RenderPiece(in, out, done, n, numIn, numOut);
    done += n;
  } while (done < frames);
  return result;
}

int32_t K47CoreAdapter::RenderPiece(const float* const* in, float* const* out, uint32_t offset, uint32_t n,
                                    uint32_t numIn, uint32_t numOut) {
  const auto inputAt = [&](uint32_t c) -> const float* {
    return c < numIn && in != nullptr && in[c] != nullptr ? in[c] + offset : silence_;
  };
  const bool monoIn = numIn < 2 || (inputConverter_ && inChannels_ == 1);
  const float* left = inputAt(0);
  const uint32_t frames = InputStage(left, monoIn ? left : inputAt(1), monoIn, n);

  int32_t engineLatency = 0;
  const int32_t result = EngineStage(frames, engineLatency);
  StartupTransition(frames);
  if (numOut == 1) {
    float* __restrict l = engineOut_[0];
    const float* __restrict r = engineOut_[1];
    for (uint32_t i = 0; i < frames; ++i) l[i] = (l[i] + r[i]) * 0.5f;
  }
  OutputStage(out, offset, n, frames, numOut);

  if (inputConverter_) {
    const float r = sampleRate_ / kEngineRate;
    latency_ = static_cast<int32_t>(r * static_cast<float>(engineLatency) + 0.5f) + kConverterLatency +
               static_cast<int32_t>(r * kConverterTaps + 0.5f);
  } else {
    latency_ = engineLatency;
  }
  return result;
}

uint32_t K47CoreAdapter::InputStage(const float* left, const float* right, bool monoIn, uint32_t n) {
  const size_t bytes = sizeof(float);
  if (!inputConverter_) {
    MeterChannel(left, engineIn_[0], 0, n, true, false, monoIn);
    if (monoIn) {
      std::memcpy(engineIn_[1], engineIn_[0], n * bytes);
    } else {
      MeterChannel(right, engineIn_[1], 1, n, true, false, false);
    }
    return n;
  }
  uint32_t frames = 0;
  if (inChannels_ == 1) {
    inputConverter_->ConvertMono(left, n, engineIn_[0], &frames);
  } else {
    inputConverter_->ConvertStereo(left, right, n, engineIn_[0], engineIn_[1], &frames);
  }
  MeterChannel(engineIn_[0], nullptr, 0, frames, true, true, monoIn);
  if (monoIn) {
    std::memcpy(engineIn_[1], engineIn_[0], frames * bytes);
  } else {
    MeterChannel(engineIn_[1], nullptr, 1, frames, true, true, false);
  }
  return frames;
}

int32_t K47CoreAdapter::EngineStage(uint32_t frames, int32_t& engineLatency) {
  engineLatency = 0;
  if (handle_ == -1 || !running_) {
    std::memcpy(engineOut_[0], engineIn_[0], frames * sizeof(float));
    std::memcpy(engineOut_[1], engineIn_[1], frames * sizeof(float));
    return handle_ == -1 ? QvCoreResult::kNoEngineInstance : 0;
  }
  const QvEngineTable& engine = QvEngine();
  const float* const inputs[2] = {engineIn_[0], engineIn_[1]};
  const TorsaCore_Result r =
      engine.render(handle_, inputs, engineOut_, static_cast<int32_t>(frames), runControl_ ? 1 : 0);
  if (r < 0) {
    // An instance that is not ready has nothing to say: silence rather than
    // the last block again.
    Zero(engineOut_[0], frames);
    Zero(engineOut_[1], frames);
    return QvCoreResult::FromEngine(r);
  }
  int32_t length = 0;
  if (engine.getLatency(handle_, &length) >= 0 && length > 0) engineLatency = length;
  return 0;
}

void K47CoreAdapter::StartupTransition(uint32_t frames) {
  uint32_t& dryLength = startup_[0];
  uint32_t& dryLeft = startup_[1];
  uint32_t& wetLength = startup_[2];
  uint32_t& wetLeft = startup_[3];
  // The dry input fades out, then the engine fades in: a dip rather than a
  // crossfade, so the engine's first settling blocks are never heard.
  for (uint32_t i = 0; i < frames && (dryLeft != 0 || wetLeft != 0); ++i) {
    if (dryLeft != 0) {
      const double g = dryLength > 0 ? std::sqrt(static_cast<double>(dryLeft) / dryLength) : 0.0;
      for (uint32_t c = 0; c < 2; ++c) engineOut_[c][i] = static_cast<float>(engineIn_[c][i] * g);
      --dryLeft;
    } else {
      const double g = wetLength > 0 ? 1.0 - std::sqrt(static_cast<double>(wetLeft) / wetLength) : 1.0;
      for (uint32_t c = 0; c < 2; ++c) engineOut_[c][i] = static_cast<float>(engineOut_[c][i] * g);
      --wetLeft;
    }
  }
}

void K47CoreAdapter::OutputStage(float* const* out, uint32_t offset, uint32_t n, uint32_t frames,
                                 uint32_t numOut) {
  const auto outputAt = [&](uint32_t c) -> float* {
    return out != nullptr && out[c] != nullptr ? out[c] + offset : nullptr;
  };
  if (!outputConverter_) {
    for (uint32_t c = 0; c < numOut; ++c) {
      float* dst = outputAt(c);
      if (dst == nullptr) continue;
      if (c < 2) {
        MeterChannel(engineOut_[c], dst, c, n, false, false, false);
      } else {
        Zero(dst, n);
      }
    }
    return;
  }
  QvAudioFifo& fifo = *fifo_;
  // The FIFO was made for twice a piece: the converters give back about as
  // many frames as they take, so this never drops anything; it only keeps
  // the converter inside the arrays.
  const uint32_t need = outputConverter_->OutputFramesFor(frames) + 1;
  if (fifo.Room() < need) fifo.Consume(need - fifo.Room());
  uint32_t made = 0;
  const uint32_t fill = fifo.Fill();
  if (fifo.Channels() == 1) {
    outputConverter_->ConvertMono(engineOut_[0], frames, fifo.Channel(0) + fill, &made);
  } else {
    outputConverter_->ConvertStereo(engineOut_[0], engineOut_[1], frames, fifo.Channel(0) + fill,
                                    fifo.Channel(1) + fill, &made);
  }
  fifo.Grow(made);
  const uint32_t ready = std::min(fifo.Fill(), n);
  for (uint32_t c = 0; c < numOut; ++c) {
    float* dst = outputAt(c);
    if (dst == nullptr) continue;
    if (c < fifo.Channels()) {
      MeterChannel(fifo.Channel(c), dst, c, ready, false, false, false);
      Zero(dst + ready, n - ready);
    } else {
      Zero(dst, n);
    }
  }
  fifo.Consume(n);
}
