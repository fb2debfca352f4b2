// The spectral pitch shifter's core: the parameter logic around the frame
// engine (pitch glide, the continuous, momentary and freeze modes, the
// filters that follow the ratio, the 2x output upsampler and the mix).
// It lives at the start of the block's coefficient area.
#pragma once

#include <cstdint>

#include "engine/blocks/pitch_frame.h"
#include "engine/blocks/pitch_transient.h"
#include "engine/blocks/reverb_fft.h"
#include "engine/blocks/reverb_math.h"

constexpr int32_t SPB_SHIFTER_PARAMS = 29;
constexpr int32_t SPB_SHIFTER_OBJECT_BYTES = 122792;  // what the coefficient area gives the object

// The 2x interpolator after the frame engine: 8 half-rate samples in, 16
// out, through three fixed sections.
struct OutputUpsampler {
  float states[6];
};

struct SpectralShifterCore {
  InputRing ring;
  FrameEngine frame;
  TransientDetector detector;
  // The FFT setup with its two KissFFT configurations, owned by the block
  // and freed by its release callback; null when the allocation failed.
  SpbRealFft2048* fft;
  float* work1;  // 16 samples each, in scratch area 1
  float* work2;

  int32_t blockLength;  // B
  float blockDuration;  // T_b
  float sampleRate;

  float pre[15], preState[6];
  float post[15], postState[6];
  float shelf1[5], shelf1State[2];
  float shelf2[5], shelf2State[2];
  SpbFirstOrder lowpass;
  float lowpassState;
  OutputUpsampler upsampler;

  // Parameters, as stored.
  float target;
  int32_t aaMode;
  int32_t inert2;
  int32_t shelvesOn;
  float boostDown, cutUp;
  float shelf1Freq, shelf2Freq;  // fractions of the half-rate Nyquist frequency
  int32_t lowpassFollows;
  float lowpassFreq;
  float rateShift, rateReturn;  // semitones per block
  int32_t mode;
  int32_t trigger;
  float curveShift, curveReturn;
  float fadeInStep, fadeOutStep;
  int32_t jitterMax, jitterSpread;
  float jitterBias;
  int32_t jitterBound;
  float amount;
  int32_t inert28;

  // Pitch.
  float glideStart;
  float glided;
  float pitch;
  float prevRatio;
  int32_t aaPending, aaDone, tonePending;

  // Modes.
  int32_t momentary;  // 0 idle, 1 fading in, 2 on, 3 gliding back, 4 fading out
  float crossFade;
  float crossFadeStep;
  int32_t frozen;
  float freezeFade;
  int32_t blocksSinceOnset;
  int32_t capture;
  int32_t prevTrigger;
  int32_t latch;
  int32_t frameCountdown;
  int32_t outRead;

  int32_t jitterBase;
  int32_t jitterOffset;
  uint32_t random;
  int32_t blockCount;
};

// The core on its own, for tests: constructs on the given areas (the same
// ones the block's init hands it), applying the defaults. fft may be null
// (the core then outputs silence).
void spb_shifterConstruct(SpectralShifterCore* core, SpbRealFft2048* fft, float blockDuration,
                          int32_t blockLength, float sampleRate, float* tables, float* work, float* highPass);
int32_t spb_shifterSetParam(void* core, int32_t index, const void* value, int32_t applyNow);
void spb_shifterProcess(void* core, const float* input, float* output);
