// The processor's audio entry: the bypass copy and its crossfades in and
// out, the block put out while the processor lock is busy, and the render
// path that SetupProcessing makes and Start makes again after a Stop.
//
// Everything the audio thread runs here allocates nothing and never waits:
// the dry copy for in-place hosts is made by SetupProcessing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "plugin/core/base/core_clock.h"
#include "plugin/core/processor/plugin_processor.h"

namespace {

constexpr int32_t kBusyResult = -5;

// Frames first..first+count-1 of a crossfade that spans total frames.
void SqrtCrossfadeSpan(float* const* from, uint32_t fromCount, float* const* to, uint32_t toCount,
                       float* const* out, uint32_t outCount, uint32_t first, uint32_t count, uint32_t total) {
  if (fromCount == 0 || toCount == 0 || outCount == 0 || total == 0) return;
  if (from == nullptr || to == nullptr || out == nullptr || out[0] == nullptr) return;
  const float* from0 = from[0];
  const float* from1 = fromCount >= 2 ? from[1] : from[0];
  const float* to0 = to[0];
  const float* to1 = toCount >= 2 ? to[1] : to[0];
  float* out0 = out[0];
  float* out1 = outCount >= 2 ? out[1] : nullptr;
  const auto at = [](const float* x, uint32_t i) { return x != nullptr ? x[i] : 0.0f; };
  // Read every source of a frame before writing it: out may be from or to.
  for (uint32_t i = 0; i < count; ++i) {
    const float g = std::sqrt(static_cast<float>(first + i) / static_cast<float>(total));
    const float l = (1.0f - g) * at(from0, i) + g * at(to0, i);
    const float r = (1.0f - g) * at(from1, i) + g * at(to1, i);
    if (outCount >= 2) {
      out0[i] = l;
      if (out1 != nullptr) out1[i] = r;
    } else {
      out0[i] = (l + r) * 0.5f;
    }
  }
}

// Whether a host hands over one buffer as both an input and an output.
bool Aliased(float* const* in, uint32_t numIn, float* const* out, uint32_t numOut) {
  if (in == nullptr || out == nullptr) return false;
  for (uint32_t i = 0; i < numIn; ++i) {
    for (uint32_t o = 0; o < numOut; ++o) {
      if (in[i] != nullptr && in[i] == out[o]) return true;
    }
  }
  return false;
}

}  // namespace

void QvSqrtCrossfade(float** from, uint32_t fromCount, float** to, uint32_t toCount, float** out,
                     uint32_t outCount, uint32_t frames) {
  SqrtCrossfadeSpan(from, fromCount, to, toCount, out, outCount, 0, frames, frames);
}

bool QvPluginProcessor2::PrepareAudioEntry(float sampleRate, uint32_t maxBlockFrames, uint32_t numInputs,
                                           uint32_t numOutputs) {
  hasSetup_ = true;
  setupRate_ = sampleRate;
  setupMaxBlock_ = maxBlockFrames;
  setupInputs_ = numInputs;
  setupOutputs_ = numOutputs;
  if (dryCopyFrames_ >= maxBlockFrames && dryCopy_) return true;
  dryCopy_.reset(new (std::nothrow) float[2 * static_cast<size_t>(maxBlockFrames)]());
  dryCopyFrames_ = dryCopy_ ? maxBlockFrames : 0;
  return static_cast<bool>(dryCopy_);
}

void QvPluginProcessor2::RestoreRenderPath() {
  // A host that deactivates and activates again without a new set-up still
  // expects audio: the adapter's Stop freed what its Prepare made.
  if (hasSetup_ && !adapter_.IsPrepared()) {
    adapter_.Prepare(setupRate_, setupMaxBlock_, setupInputs_, setupOutputs_);
  }
}

int32_t QvPluginProcessor2::Render(float** in, float** out, uint32_t frames, bool lockBusy) {
  lastRenderMs_.store(QvCoreNowMs(), std::memory_order_relaxed);
  const uint32_t numIn = numInputs_;
  const uint32_t numOut = numOutputs_;
  // Only a locked block may read the globals; a busy one goes by the copy
  // the last locked block left.
  if (!lockBusy) {
    bypassOn_.store(masterBypass_.value.b != 0, std::memory_order_relaxed);
    RefreshStatusSnapshot();
  }
  const bool bypass = bypassOn_.load(std::memory_order_relaxed);

  if (bypass && !bypassEngagePending_.load(std::memory_order_relaxed)) {
    if (in == nullptr || out == nullptr || numIn == 0) return 0;
    for (uint32_t o = 0, i = 0; o < numOut; ++o, i = (i + 1) % numIn) {
      if (out[o] == nullptr || in[i] == nullptr || out[o] == in[i]) continue;
      std::memmove(out[o], in[i], frames * sizeof(float));
    }
    return 0;
  }
  if (lockBusy) {
    RenderBusy(in, out, frames);
    return kBusyResult;
  }

  const bool engage = bypass && bypassEngagePending_.exchange(false, std::memory_order_relaxed);
  const bool release = !engage && bypassReleasePending_.exchange(false, std::memory_order_relaxed);
  int32_t result = 0;
  if ((engage || release) && dryCopy_ && Aliased(in, numIn, out, numOut)) {
    // The host renders in place: keep the dry input for the crossfade,
    // piece by piece when a block is longer than the set-up promised.
    uint32_t done = 0;
    do {
      const uint32_t n = std::min(dryCopyFrames_, frames - done);
      float* dry[2] = {dryCopy_.get(), dryCopy_.get() + dryCopyFrames_};
      const float* pieceIn[2] = {nullptr, nullptr};
      float* pieceOut[2] = {nullptr, nullptr};
      for (uint32_t c = 0; c < 2; ++c) {
        if (c < numIn && in[c] != nullptr) {
          std::memcpy(dry[c], in[c] + done, n * sizeof(float));
          pieceIn[c] = dry[c];
        }
        if (c < numOut && out[c] != nullptr) pieceOut[c] = out[c] + done;
      }
      result = adapter_.Render(pieceIn, pieceOut, n, numIn, numOut);
      float* dryIn[2] = {const_cast<float*>(pieceIn[0]), const_cast<float*>(pieceIn[1])};
      if (engage) {
        SqrtCrossfadeSpan(pieceOut, numOut, dryIn, numIn, pieceOut, numOut, done, n, frames);
      } else {
        SqrtCrossfadeSpan(dryIn, numIn, pieceOut, numOut, pieceOut, numOut, done, n, frames);
      }
      done += n;
    } while (done < frames);
  } else {
    result = adapter_.Render(in, out, frames, numIn, numOut);
    if (engage) {
      QvSqrtCrossfade(out, numOut, in, numIn, out, numOut, frames);
    } else if (release) {
      QvSqrtCrossfade(in, numIn, out, numOut, out, numOut, frames);
    }
  }
  busyFadeDone_.store(false, std::memory_order_relaxed);
  return result;
}

int32_t QvPluginProcessor2::RenderBusy(float** in, float** out, uint32_t frames) {
  const uint32_t numIn = numInputs_;
  const uint32_t numOut = numOutputs_;
  // The input meter keeps moving, but the host's input buffers are only
  // read: the gain stage would write into them.
  Nvkp_GainMeter& inputMeter = adapter_.InputMeter();
  for (uint32_t c = 0; c < numIn && c < 2 && in != nullptr; ++c) {
    if (in[c] == nullptr) continue;
    inputMeter.Meter(in[c], c, frames);
    if (numIn == 1) inputMeter.CopyChannel(1, 0);
  }
  const bool fadeDry = !busyFadeDone_.load(std::memory_order_relaxed);
  // The outputs are zeroed before the fade reads the inputs: an in-place
  // host's input must be kept aside first.
  float* dry[2] = {nullptr, nullptr};
  float** source = in;
  if (fadeDry && dryCopy_ && frames <= dryCopyFrames_ && Aliased(in, numIn, out, numOut)) {
    for (uint32_t c = 0; c < numIn && c < 2; ++c) {
      if (in[c] == nullptr) continue;
      dry[c] = dryCopy_.get() + c * static_cast<size_t>(dryCopyFrames_);
      std::memcpy(dry[c], in[c], frames * sizeof(float));
    }
    source = dry;
  }
  adapter_.RenderBusyOutput(source, out, frames, numIn, numOut, fadeDry);
  for (uint32_t c = 0; c < numOut && c < 2 && out != nullptr; ++c) {
    if (out[c] != nullptr) adapter_.MeterChannel(out[c], nullptr, c, frames, false, true, false);
  }
  busyFadeDone_.store(true, std::memory_order_relaxed);
  return 0;
}
