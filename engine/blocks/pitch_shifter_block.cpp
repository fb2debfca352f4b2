// The spectral pitch shifter (40014): resampling and a peak-locked phase
// vocoder, with the pitch glide, three modes, ratio-following filters, an
// output upsampler and the mix.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/reverb_frame.h"
#include "engine/blocks/pitch_shifter.h"

using spb::describe;

namespace {

// At +25 semitones the ratio is about 4.24, so a frame's look-back of h * kLookBack grows to
// roughly 17,900 ring samples.
constexpr float kMaxShift = 25.0f;
// Ten octaves down a whole frame reads a few ring samples; much further the
// ratio underflows to 0 and the vocoder's frequencies stop being numbers.
constexpr float kMinShift = -120.0f;
constexpr int32_t kHop = 128;       // full-rate samples per frame
constexpr int32_t kDecimation = 2;
constexpr int32_t kHalfBlock = 8;   // half-rate samples per block
constexpr int32_t kLookBack = kHop + kDecimation * SPB_FRAME;  // 4224
// The detector's band rings come first and the grain table after them; spb_shifterConstruct splits
// the area at the same offset.
constexpr int32_t kTableFloats = SPB_DET_BANDS * SPB_DET_BAND_RING + SPB_GRAIN;
constexpr int32_t kWorkFloats = 32;
constexpr uint64_t kCoefBytes = 124144;
constexpr uint64_t kStateBytes = 24;

static_assert(sizeof(SpectralShifterCore) <= SPB_SHIFTER_OBJECT_BYTES,
              "the core outgrew its part of the area");
// The core leaves 124144 - 122792 = 1352 bytes, so the tables may take at most 338 floats.
static_assert(SPB_SHIFTER_OBJECT_BYTES + kTableFloats * 4 <= kCoefBytes, "the tables do not fit after the core");

// The anti-aliasing design at u = 0.963, all but flat.
const float kFixedSection[5] = {0.921089053f, 1.84217811f, 0.921089053f, 1.83587849f, 0.848477781f};

const float kUpsampler[15] = {
    0.006404814f, 0.012847489f, 0.006442749f, -1.100288f, 0.384898f,
    1.0f,         1.9999692f,   0.9999809f,   -0.635461f, 0.595734f,
    1.0f,         1.9941195f,   0.994131f,    -0.270109f, 0.8588112f,
};

// Zero-stuffs the half-rate samples to twice as many, with gain 2, and
// filters out the images.
void upsample(OutputUpsampler* up, const float* half, float* output) {
  float stuffed[2 * kHalfBlock];
  for (int32_t j = 0; j < kHalfBlock; ++j) {
    // The stuffed zeros halve the average level, hence the gain: a constant 1 becomes 2, 0, 2, 0,
    // whose mean is still 1.
    stuffed[2 * j] = 2.0f * half[j];
    stuffed[2 * j + 1] = 0.0f;
  }
  // This writes 16 samples whatever the block length is; shifterProcess lets no other length
  // through. The states must carry over from block to block.
  spb_runBiquadCascade(stuffed, output, kUpsampler, up->states, 3, 2 * kHalfBlock);
}

const float kFlat[5] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};

// Repeats one second-order section three times, which gives a sixth-order cascade with a steeper
// slope.
void setSections(float* out, const float* section) {
  for (int32_t k = 0; k < 3; ++k) std::memcpy(out + 5 * k, section, 5 * sizeof(float));
}

// A NaN fails both comparisons and comes back unchanged, so the setter has to keep such values
// out.
float clampf(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

// Copying the bytes avoids any demand on the alignment or the real type behind the pointer.
float readFloat(const void* value) {
  float v;
  std::memcpy(&v, value, sizeof v);
  return v;
}

int32_t readInt(const void* value) {
  int32_t v;
  std::memcpy(&v, value, sizeof v);
  return v;
}

// Turns semitones per second into semitones per block and drops the sign. At 16 samples and 48
// kHz, 200 becomes 0.0667, so an octave takes 180 blocks or 60 ms. The lower limit keeps a glide
// moving at rate 0 and keeps rateReturn usable as a divisor.
float perBlockRate(float v, float blockDuration) { return std::fmax(4.125e-5f, std::fabs(v) * blockDuration); }

// Starts from the pitch last heard, after the curve, because the uncurved glide position can
// differ from it and would make the pitch jump.
void restartGlide(SpectralShifterCore* c) {
  c->glideStart = c->pitch;
  c->glided = c->pitch;
}

// The band is limited on the side that needs it: before the ring when the resampler skips samples
// (o >= 1), after the frame engine otherwise. For h = 1, o is 2 and the pre filter gets 0.5; for h
// = 0.25, o is 0.5 and the post filter gets 0.5. The sides swap one octave down, at h = 0.5.
void designAntiAliasing(SpectralShifterCore* c, float h) {
  const float o = kDecimation * h;
  float section[5];
  if (o >= 1.0f) {
    spb_designLowpass2(clampf(1.0f / o, 0.125f, 0.963f), section);
    setSections(c->pre, section);
    setSections(c->post, kFixedSection);
  } else {
    spb_designLowpass2(clampf(o, 0.125f, 0.963f), section);
    setSections(c->pre, kFixedSection);
    setSections(c->post, section);
  }
}

void designTone(SpectralShifterCore* c, float h) {
  float g1 = 0.0f, g2 = 0.0f;
  if (c->shelvesOn != 0) {
    if (h >= 1.0f) {
      // The cut grows with the upward shift and is complete at h = 2: with cutUp = 5, h = 1.5
      // gives -2.5.
      g1 = -std::fmin((h - 1.0f) * c->cutUp, c->cutUp);
    } else {
      // The boost is complete one octave down: with boostDown = 10, h = 0.75 gives 5 and h = 0.5
      // gives 10. The second shelf takes the same amount away again, so the boost stays between
      // the two corners.
      g1 = std::fmin(c->boostDown * 2.0f * (1.0f - h), c->boostDown);
      g2 = -g1;
    }
  }
  spb_designHighShelf2(c->shelf1Freq, 0.75f, g1, c->shelf1);
  spb_designHighShelf2(c->shelf2Freq, 0.75f, g2, c->shelf2);
  float corner = 0.95f;
  // Slides from 0.95 at h = 1 to lowpassFreq at h = 2 and beyond. With lowpassFreq = 0.5, h = 1.5
  // gives 0.725.
  if (c->lowpassFollows != 0 && h >= 1.0f) corner = 0.95f - std::fmin(1.0f, h - 1.0f) * (0.95f - c->lowpassFreq);
  c->lowpass = spb_designLowpass1(corner);
}

// The read offset of a frozen frame: a random walk inside [0, A] that
// leans toward a randomly drawn base.
void drawJitter(SpectralShifterCore* c, float h) {
  const int32_t B = c->blockLength;
  // A frame reaches back h * kLookBack samples, so the offset may use just what the ring holds
  // beyond that.
  int64_t bound = SPB_RING_LENGTH - static_cast<int64_t>(std::floor(h * kLookBack));
  if (bound > c->jitterMax) bound = c->jitterMax;
  if (c->jitterBound != 0) {
    const int64_t m45 = static_cast<int64_t>(std::floor(0.045f / c->blockDuration));
    // Counts the samples passed since 45 ms after the last onset, which keeps the offset from
    // reaching back to the attack. At 16 samples and 48 kHz, 45 ms is about 135 blocks, so 200
    // blocks after an onset the limit is near 65 * 16 = 1040.
    const int64_t since = (static_cast<int64_t>(c->blocksSinceOnset) - m45) * B;
    if (since < bound) bound = since;
  }
  // Right after an onset, or when the look-back fills the ring, no room is left and the offset
  // becomes 0.
  if (bound < 0) bound = 0;
  const int32_t A = static_cast<int32_t>(bound);
  // A new base is drawn when the range has shrunk below the old one or the walk has come within a
  // block of it; otherwise the walk would settle there.
  if (A < c->jitterBase || std::abs(c->jitterOffset - c->jitterBase) < B) {
    const float u = spb_xorshiftUnit(spb_xorshift32(&c->random));
    c->jitterBase = static_cast<int32_t>(std::floor(u * A));
  }
  const float o = static_cast<float>(c->jitterOffset);
  const float b = static_cast<float>(c->jitterBase);
  const float p24 = c->jitterBias;
  // The bias is 0.5 at the base, less below it and more above it, so the mean step points back to
  // the base. With jitterBias = 0.3 it runs from 0.35 at offset 0 to 0.65 at A; at offset 0 and a
  // spread of 64 the mean step is about (0.5 - 0.35) * 64 = 9.6. The 0.001 keeps the divisor above
  // 0 when the base equals A.
  float bias = o < b ? o * 0.5f * p24 / (b + 0.001f) + (1.0f - p24) * 0.5f
                     : (o - b) * 0.5f * p24 / (A - b + 0.001f) + 0.5f;
  bias = clampf(bias, 0.0f, 1.0f);
  const float u2 = spb_xorshiftUnit(spb_xorshift32(&c->random));
  int64_t next = c->jitterOffset + static_cast<int64_t>(std::floor((u2 - bias) * c->jitterSpread));
  if (next < 0) next = 0;
  // A may have shrunk since the last frame, so the old offset can lie outside the range even
  // before the step.
  if (next > A) next = A;
  c->jitterOffset = static_cast<int32_t>(next);
}

}  // namespace

void spb_shifterConstruct(SpectralShifterCore* c, SpbRealFft2048* fft, float blockDuration,
                          int32_t blockLength, float sampleRate, float* tables, float* work,
                          float* highPass) {
  // Zero is the starting state of the filters, the ring, the fades and the mode logic. The rates
  // and the sub-objects must be set up before the defaults below, since the setter divides by the
  // rates and passes values on to the detector and the frame engine.
  std::memset(c, 0, sizeof *c);
  c->fft = fft;
  c->blockLength = blockLength;
  c->blockDuration = blockDuration;
  c->sampleRate = sampleRate;
  c->work1 = work;
  c->work2 = work + 16;
  spb_detectorInit(&c->detector, blockDuration, tables, highPass);
  spb_frameInit(&c->frame, fft, tables + SPB_DET_BANDS * SPB_DET_BAND_RING);
  std::memcpy(c->shelf1, kFlat, sizeof kFlat);
  std::memcpy(c->shelf2, kFlat, sizeof kFlat);
  c->lowpass = SpbFirstOrder{1.0f, 0.0f, 0.0f};
  setSections(c->pre, kFixedSection);
  setSections(c->post, kFixedSection);
  // A full cross-fade takes 30 ms, which is 90 blocks at 16 samples and 48 kHz.
  c->crossFadeStep = blockDuration / 0.03f;
  c->random = SPB_XORSHIFT_SEED;
  // With 16-sample blocks this is 7, so the first frame runs in the eighth block, once 128 samples
  // are in the ring.
  c->frameCountdown = kHop / blockLength - 1;

  // The defaults, in index order.
  const float floats[SPB_SHIFTER_PARAMS] = {0, 0, 0, 0, 10.0f, 5.0f, 1000.0f, 6000.0f, 0, 6000.0f, 0.5f, 200.0f,
                                            200.0f, 0, 0, 0, 0, 0, 0, 1.0f, 1.0f, 0, 0, 0, 0.3f, 0, 1.0f, 0, 0};
  const int32_t ints[SPB_SHIFTER_PARAMS] = {0, 2, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
                                            0, 0, 75, 50, 0, 0, 0, 0, 64, 0, 1, 0, 0, 2048};
  // Picks the row that holds each default; the other row has a filler 0 there. The three tables
  // must stay aligned by index.
  const bool isInt[SPB_SHIFTER_PARAMS] = {false, true,  true,  true,  false, false, false, false, true,  false,
                                          false, false, false, true,  true,  false, false, true,  true,  false,
                                          false, true,  true,  true,  false, true,  false, false, true};
  for (int32_t i = 0; i < SPB_SHIFTER_PARAMS; ++i) {
    if (isInt[i]) {
      spb_shifterSetParam(c, i, &ints[i], 0);
    } else {
      spb_shifterSetParam(c, i, &floats[i], 0);
    }
  }
}

int32_t spb_shifterSetParam(void* core, int32_t index, const void* value, int32_t applyNow) {
  (void)applyNow;  // every value takes effect at the next block
  SpectralShifterCore* c = static_cast<SpectralShifterCore*>(core);
  // The same four bytes are read both ways, and each case uses the reading that fits its
  // parameter.
  const float f = readFloat(value);
  const int32_t n = readInt(value);
  // The Nyquist frequency of the half-rate signal, 12 kHz at 48 kHz; a corner of 6000 Hz is stored
  // as 0.5.
  const float quarterRate = c->sampleRate * 0.25f;
  // A value that is not a number would stay in the glide or a design for good.
  auto finite = [](float v) { return std::isfinite(v); };
  switch (index) {
    case 0:
      if (finite(f)) c->target = f;
      // The glide restarts even when the value was refused; it then runs from the current pitch to
      // the old target.
      restartGlide(c);
      return 0;
    case 1: c->aaMode = n; return 0;
    case 2: c->inert2 = n; return 0;
    case 3: c->shelvesOn = n; c->tonePending = 1; return 0;
    case 4: if (finite(f)) c->boostDown = f; c->tonePending = 1; return 0;
    case 5: if (finite(f)) c->cutUp = f; c->tonePending = 1; return 0;
    case 6: if (finite(f)) c->shelf1Freq = f / quarterRate; c->tonePending = 1; return 0;
    case 7: if (finite(f)) c->shelf2Freq = f / quarterRate; c->tonePending = 1; return 0;
    case 8: c->lowpassFollows = n; c->tonePending = 1; return 0;
    case 9: if (finite(f)) c->lowpassFreq = f / quarterRate; c->tonePending = 1; return 0;
    case 10: if (finite(f)) spb_frameSetParam(&c->frame, 1, f); return 0;
    case 11: if (finite(f)) c->rateShift = perBlockRate(f, c->blockDuration); return 0;
    case 12: if (finite(f)) c->rateReturn = perBlockRate(f, c->blockDuration); return 0;
    case 13: c->mode = n; return 0;
    case 14:
      // Letting go of the trigger ends the walk, so the next freeze starts at offset 0.
      if (c->trigger != 0 && n == 0) c->jitterOffset = 0;
      c->trigger = n;
      restartGlide(c);
      return 0;
    case 15: if (finite(f)) c->curveShift = f; return 0;
    case 16: if (finite(f)) c->curveReturn = f; return 0;
    case 17: spb_frameSetParam(&c->frame, 2, static_cast<float>(n)); return 0;
    case 18: spb_frameSetParam(&c->frame, 3, static_cast<float>(n)); return 0;
    case 19:
      // Seconds become a step per block. A time of one block or less, including 0 and negative
      // values, fades in a single step and never reaches the division.
      if (finite(f)) c->fadeInStep = f <= c->blockDuration ? 1.0f : c->blockDuration / f;
      return 0;
    case 20:
      // The step is negative because the process function adds it to the fade.
      if (finite(f)) c->fadeOutStep = f <= c->blockDuration ? -1.0f : -(c->blockDuration / f);
      return 0;
    case 21: spb_frameSetParam(&c->frame, 5, static_cast<float>(n)); return 0;
    case 22: c->jitterMax = n < 0 ? 0 : n; return 0;
    case 23: c->jitterSpread = n; return 0;
    case 24: if (finite(f)) c->jitterBias = f; return 0;
    case 25: c->jitterBound = n; return 0;
    case 26: if (finite(f)) c->amount = f; return 0;
    case 27: if (finite(f)) spb_detectorSetParam(&c->detector, 6, f); return 0;
    case 28: c->inert28 = n; return 0;
    default: return 1;
  }
}

void spb_shifterProcess(void* core, const float* input, float* output) {
  SpectralShifterCore* c = static_cast<SpectralShifterCore*>(core);
  const int32_t B = c->blockLength;
  if (c->fft == nullptr) {
    std::memset(output, 0, static_cast<size_t>(B) * sizeof(float));
    return;
  }

  // 1. Target and glide rate; the momentary mode's trigger transitions.
  float target = c->target;
  float rate = c->rateShift;
  // A release during the fade-in (1) or a press during the fade-out (4) has no branch here. It
  // takes effect once that fade has run out and the state has moved on to 2 or 0.
  if (c->mode == 1) {
    if (c->momentary == 0 && c->trigger > 0) {
      c->momentary = 1;
      c->crossFade = 0.0f;
    } else if (c->momentary == 3 && c->trigger > 0) {
      // Pressed again while gliding back with the wet signal fully on: fade
      // in from where the fade stands (1) instead of dropping the wet
      // signal to nothing and fading it in again.
      c->momentary = 1;
    } else if (c->momentary == 2 && c->trigger == 0) {
      c->momentary = 3;
      c->crossFade = 1.0f;
    }
    if (c->momentary != 1 && c->momentary != 2) target = 0.0f;
    if (c->momentary >= 3) rate = c->rateReturn;
  } else {
    // Leaving the mode drops its state, so coming back starts from the dry signal.
    c->momentary = 0;
  }

  // 2. Glide.
  c->glided += clampf(target - c->glided, -rate, rate);
  c->glided = clampf(c->glided, kMinShift, kMaxShift);
  float p = c->glided;
  if (c->mode == 1) {
    const float span = target - c->glideStart;
    // x is the share of the glide already done; a span near 0 would make the division blow up.
    const float x = std::fabs(span) < 0.001f ? 0.0f : (c->glided - c->glideStart) / span;
    const float k = target == 0.0f ? c->curveReturn : c->curveShift;
    // Bends the glide but keeps its ends: k = 0 is a straight line, k = 1 is x squared. Halfway
    // through a 12-semitone glide, k = 1 gives 3 semitones instead of 6.
    p = c->glideStart + (k * x + 1.0f - k) * x * span;
  }
  // A curve value outside 0 to 1 can push the bent pitch past the limits even though the glide
  // itself is inside them.
  p = clampf(p, kMinShift, kMaxShift);
  c->pitch = p;
  const float h = spb_exp2Approx(p / 12.0f);

  // 3, 4. Filters that follow the ratio, designed on alternate blocks.
  const float moved = std::fabs(h - c->prevRatio);
  // Mode 1 designs once, mode 2 follows the ratio, and other values leave the sections as they
  // are. The flag must outlive the block, because prevRatio moves on at once and the change would
  // be forgotten by the next even block.
  if ((c->aaMode == 1 && c->aaDone == 0) || (c->aaMode == 2 && moved > 1e-6f)) c->aaPending = 1;
  if (c->aaPending != 0 && (c->blockCount & 1) == 0) {
    designAntiAliasing(c, h);
    c->aaPending = 0;
    c->aaDone = 1;
  }
  if (moved > 1e-5f) c->tonePending = 1;
  if (c->tonePending != 0 && (c->blockCount & 1) == 1) {
    designTone(c, h);
    c->tonePending = 0;
  }
  // The freeze test in the mix needs the ratio of the block before, which the next line
  // overwrites.
  const float hPrevious = c->prevRatio;
  c->prevRatio = h;

  // 5. Signal path.
  float* w1 = c->work1;
  float* w2 = c->work2;
  // Runs while frozen too, so the filter states follow the input and the ring resumes without a
  // filter restart.
  spb_runBiquadCascade(input, w1, c->pre, c->preState, 3, B);
  // While frozen, nothing enters the ring, so the frames keep reading the same captured sound. The
  // onset age stands still with it.
  if (c->frozen == 0) {
    spb_ringWrite(&c->ring, w1, B);
    spb_detectorProcess(&c->detector, input);
    ++c->blocksSinceOnset;
    if (c->detector.decided != 0) {
      const int32_t t = c->detector.kind;
      if (t > 0) {
        if (c->latch != 1) c->latch = t;  // a hard onset wins
        c->blocksSinceOnset = 0;
      } else {
        // A decision without an onset withdraws one that no frame has used yet.
        c->latch = 0;
      }
    }
  }
  // One frame runs per 128 input samples, every eighth block at 16 samples; the blocks between
  // play the rest of its output, 8 half-rate samples at a time.
  if (c->frameCountdown <= 0) {
    int32_t offset = 0;
    if (c->mode == 3 && c->frozen != 0) {
      drawJitter(c, h);
      offset = c->jitterOffset;
    }
    spb_frameSetParam(&c->frame, 6, static_cast<float>(offset));
    spb_frameProcess(&c->frame, &c->ring, p, c->latch);
    c->outRead = 0;
    // The onset has been handed to this frame and must not reach the next one as well.
    c->latch = 0;
    c->frameCountdown = kHop / B - 1;
  } else {
    --c->frameCountdown;
  }
  std::memcpy(w1, c->frame.out + c->outRead, kHalfBlock * sizeof(float));
  c->outRead = (c->outRead + kHalfBlock) % SPB_FRAME_OUT;

  // From here to the upsampler the signal is at half rate. The stages swap the two work buffers so
  // that none filters in place, and the result has to end in w1.
  spb_runBiquadCascade(w1, w2, c->post, c->postState, 3, kHalfBlock);
  spb_runBiquadCascade(w2, w1, c->shelf1, c->shelf1State, 1, kHalfBlock);
  spb_runBiquadCascade(w1, w2, c->shelf2, c->shelf2State, 1, kHalfBlock);
  for (int32_t i = 0; i < kHalfBlock; ++i) w1[i] = spb_runFirstOrder(&c->lowpass, &c->lowpassState, w2[i]);

  upsample(&c->upsampler, w1, output);

  // 7. Mix.
  if (c->mode == 3) {
    if (c->frozen == 0) {
      ++c->capture;
      // The ring must hold a whole frame at the last ratio before it may freeze: for h = 1 that is
      // 2048 * 2 + 100 = 4196 samples, or 263 blocks of 16.
      const float needed = SPB_FRAME * hPrevious * kDecimation + 100.0f;
      if (c->trigger > 0 && static_cast<float>(c->capture) * B >= needed) c->frozen = 1;
    } else {
      c->capture = 0;
    }
    if (c->frozen != 0) {
      const float goal = c->trigger >= 1 ? 1.0f : 0.0f;
      if (goal > c->freezeFade) {
        c->freezeFade = std::fmin(goal, c->freezeFade + c->fadeInStep);
      } else {
        c->freezeFade = std::fmax(goal, c->freezeFade + c->fadeOutStep);
      }
      // A new press gives up the held sound and captures afresh. This also undoes a freeze made a
      // few lines above in the same block, so a press with enough sound already captured still
      // waits for a full new capture.
      const bool pressedAgain = c->trigger > 0 && c->prevTrigger == 0;
      if (c->freezeFade < 1e-6f || pressedAgain) {
        c->frozen = 0;
        c->capture = 0;
      }
    }
    // Squaring makes the fade gentle near silence: halfway through, the gain is 0.25.
    const float g = c->freezeFade * c->freezeFade;
    for (int32_t i = 0; i < B; ++i) output[i] *= g;
  } else {
    if (c->frozen == 0) ++c->capture;
    // Modes other than 1 and 3 put out the shifted signal as it is; amount has no effect there.
    if (c->mode == 1) {
      float wet = 0.0f, dry = 1.0f;
      if (c->momentary == 1) {
        c->crossFade += c->crossFadeStep;
        if (c->crossFade >= 1.0f) {
          c->crossFade = 1.0f;
          c->momentary = 2;
        }
      } else if (c->momentary == 3) {
        // The time left is the remaining pitch over the rate, in blocks, times the block duration.
        // The fade-out starts 30 ms before the glide ends, so both finish together: at 0.0667
        // semitones per block, from 6 semitones on.
        if (std::fabs(p) / c->rateReturn * c->blockDuration <= 0.03f) c->momentary = 4;
      } else if (c->momentary == 4) {
        c->crossFade -= c->crossFadeStep;
        if (c->crossFade <= 0.0f) {
          c->crossFade = 0.0f;
          c->momentary = 0;
        }
      }
      switch (c->momentary) {
        case 1:
        case 4: wet = c->crossFade; dry = 1.0f - c->crossFade; break;
        case 2:
        case 3: wet = 1.0f; dry = 0.0f; break;
        default: break;
      }
      wet *= c->amount;
      // The weights keep a sum of 1: a cross-fade of 0.4 with amount 0.5 gives 0.2 wet and 0.8
      // dry, and amount 0 leaves the input alone.
      dry = 1.0f - (1.0f - dry) * c->amount;
      // The upsampler has already filled output, so input must be a separate buffer or the dry
      // signal would be lost.
      for (int32_t i = 0; i < B; ++i) output[i] = dry * input[i] + wet * output[i];
    }
  }
  // Updated last, because the press test above compares with the trigger of the block before.
  c->prevTrigger = c->trigger;
  ++c->blockCount;
}

namespace {

const SpbCoreOps kOps = {SPB_SHIFTER_PARAMS, spb_shifterSetParam, spb_shifterProcess, nullptr, 1};

void shifterInit(TorsaCore_Block_Ctx* ctx) {
  // The sizes of the descriptor; the getter itself is the registry's to call.
  TorsaCore_Block_Desc sizes{};
  sizes.typeId = 40014;
  sizes.coefBytes = kCoefBytes;
  sizes.stateBytes = kStateBytes;
  SpbMemDesc mem;
  if (spb_groupRegions(ctx, &sizes, SPB_SHIFTER_OBJECT_BYTES, &mem) != 5) return;
  // The core must be the first thing taken from this region: the release callback finds it by
  // casting the start of the coefficient area.
  SpectralShifterCore* core =
      static_cast<SpectralShifterCore*>(spb_memTake(&mem.region[0], SPB_SHIFTER_OBJECT_BYTES / 4));
  float* tables = static_cast<float*>(spb_memTake(&mem.region[1], kTableFloats));
  float* work = static_cast<float*>(spb_memTake(&mem.region[2], kWorkFloats));
  float* highPass = static_cast<float*>(spb_memTake(&mem.region[4], 5));
  // Returns before the FFT setup is allocated, so there is nothing to free here.
  if (core == nullptr || tables == nullptr || work == nullptr || highPass == nullptr) return;
  // The FFT setup carries the two KissFFT configurations, which KissFFT
  // allocates itself; the whole setup lives beside them, outside the areas,
  // and the release callback frees it.
  SpbRealFft2048* fft = static_cast<SpbRealFft2048*>(std::malloc(sizeof(SpbRealFft2048)));
  // A failed setup becomes a null pointer; the core is still built and puts out silence.
  if (fft != nullptr && spb_realFftInit(fft) != 0) {
    std::free(fft);
    fft = nullptr;
  }
  spb_shifterConstruct(core, fft, static_cast<float>(ctx->audio->blockLength) / spb::sampleRate(ctx),
                       ctx->audio->blockLength, spb::sampleRate(ctx), tables, work, highPass);
}

void shifterRelease(TorsaCore_Block_Ctx* ctx) {
  SpectralShifterCore* core = static_cast<SpectralShifterCore*>(ctx->coef);
  // Also covers a second release, since the pointer is cleared below.
  if (core == nullptr || core->fft == nullptr) return;
  spb_realFftFree(core->fft);
  std::free(core->fft);
  core->fft = nullptr;
  // The frame engine was given the same pointer at construction, so its copy must not outlive the
  // memory.
  core->frame.fft = nullptr;
}

void shifterSetParam(TorsaCore_Block_Ctx* ctx) { spb_groupSetParam(ctx, &kOps); }

void shifterProcess(TorsaCore_Block_Ctx* ctx) {
  // The work buffers, the detector and the upsampler are laid out for 16 samples, so other lengths
  // get silence and leave the core untouched.
  if (ctx->audio->blockLength != 16) {
    std::memset(ctx->output, 0, static_cast<size_t>(ctx->audio->blockLength) * sizeof(float));
    return;
  }
  spb_groupProcess(ctx, &kOps);
}

}  // namespace

TorsaCore_Block_Desc* spb_getSpectralProto(void) {
  // The descriptor is static so the returned pointer stays valid; each call fills it in again with
  // the same values.
  static TorsaCore_Block_Desc desc;
  describe(&desc, 40014, "QvSPB_SpectralProto", "SpectralProto_Halvane", 1, 1, kCoefBytes, kStateBytes, 0, 0, 0);
  desc.init = shifterInit;
  desc.release = shifterRelease;
  desc.setParam = shifterSetParam;
  desc.process = shifterProcess;
  return &desc;
}
