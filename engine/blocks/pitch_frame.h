// The pitch shifter's frame engine: every 128 input samples it reads 2048
// half-rate samples out of the input ring, stepping by twice the pitch
// ratio, windows them with a window the grain planner chooses, re-phases
// their spectrum with a peak-locked phase vocoder so that successive grains
// join without phase jumps, and overlap-adds a 256-sample grain into a small
// output ring from which 64 half-rate samples leave per frame.
#pragma once

#include <cstdint>

#include "engine/blocks/reverb_fft.h"

constexpr int32_t SPB_RING_LENGTH = 17904;  // full-rate input samples kept
constexpr int32_t SPB_FRAME = 2048;         // N, half-rate samples per analysis frame
constexpr int32_t SPB_BINS = 1024;
constexpr int32_t SPB_GRAIN = 256;          // G
constexpr int32_t SPB_FRAME_OUT = 64;       // K, half-rate samples out per frame
constexpr int32_t SPB_OLA_RING = 512;
constexpr int32_t SPB_MAX_PEAKS = 100;
constexpr int32_t SPB_CONTINUED = 31;
constexpr int32_t SPB_MASK_CELLS = 256;
constexpr int32_t SPB_POST_ONSET_START = 68;  // frames since onset before the first one

struct InputRing {
  float data[SPB_RING_LENGTH];
  int32_t write;
  int32_t written;  // 0 until the first block
};

void spb_ringWrite(InputRing* ring, const float* block, int32_t count);

struct SpbPeak {
  int32_t bin;
  float magnitude;
  float frequency;  // radians per half-rate sample
  float phase;      // synthesis phase, at the start of the frame
};

struct GrainPlanner {
  const float* hann;  // SPB_GRAIN samples
  float shrink;       // r' = min(1, 1 / ratio)
  float shape;        // J
  float upFactor, downFactor, maxOverlap;
  float rampStart, rampSlope;
  int32_t state;
  int32_t framesInState;
  int32_t framesSinceOnset;
  int32_t prevLength;
  float prevPeak;
  int32_t runKind;
  int32_t offset;  // d, of the transient run
  int32_t started;
  // This frame's plan.
  int32_t length;    // m
  int32_t peak;      // round(P)
  int32_t position;  // analysis position N - m + round(P)
  int32_t start;     // grain start o inside the inverse frame
  int32_t advance;   // A
  int32_t tail;      // the synthesis window is the analysis window's tail
  float centre;      // the analysis window's centroid
  float gain;
};

// The peak picker's candidates of one frame and the masking curve it judges
// them by.
struct SpectralPeakPicker {
  float mask[SPB_MASK_CELLS];
  int32_t bin[SPB_MAX_PEAKS];
  float magnitude[SPB_MAX_PEAKS];
  float remembered[SPB_MAX_PEAKS];  // 0 unless the peak continues a remembered one
};

struct PeakLockedVocoder {
  SpbPeak prev[SPB_MAX_PEAKS];
  int32_t prevCount;
  SpbPeak cur[SPB_MAX_PEAKS];
  int32_t curCount;
  int32_t contBin[SPB_CONTINUED];
  float contMag[SPB_CONTINUED];
  int32_t contCount;
  float prevY[2 * SPB_BINS];
  float prevSemis;
  float prevRatio;
  int32_t frames;
  float prevCentre;
  int32_t prevStart;
  SpectralPeakPicker picker;
};

// The output ring the grains are overlap-added into, and the place the
// frame's output is read from.
struct GrainOverlapAdd {
  float ring[SPB_OLA_RING];
  int32_t writeBase;
  int32_t read;
  int32_t started;
  int32_t fill;  // reported to the planner
};

struct FrameEngine {
  SpbRealFft2048* fft;
  // Parameters.
  int32_t onsetInput;
  int32_t peaksSteady;
  int32_t peaksMoving;
  float synthesisHop;
  int32_t singleFrame;
  int32_t jitterOffset;

  float even[SPB_BINS];
  float odd[SPB_BINS];
  float prevSpectrum[2 * SPB_BINS];
  float work[SPB_FRAME];  // the analysis window, then the vocoder's output spectrum
  float grain[SPB_GRAIN];
  GrainPlanner planner;
  PeakLockedVocoder vocoder;
  GrainOverlapAdd ola;
  float out[SPB_FRAME_OUT];  // this frame's output
};

// hann: SPB_GRAIN floats of table memory. The FFT setup is the caller's.
void spb_frameInit(FrameEngine* fe, SpbRealFft2048* fft, float* hann);
// 0 onset input on, 1 grain shape J, 2 and 3 peaks kept steady and moving,
// 4 synthesis hop, 5 single-frame mode, 6 jitter read offset. -> 0, or 1.
int32_t spb_frameSetParam(FrameEngine* fe, int32_t index, float value);
// One frame at pitch p semitones with the latched onset kind.
void spb_frameProcess(FrameEngine* fe, const InputRing* ring, float semitones, int32_t onsetKind);

// Parts exposed for tests.
// The read step for a ratio: D * ratio ring samples per frame sample, 16.16.
int64_t spb_readStep(float ratio);
// Where a read of `length` frame samples starts so that its last sample is
// the newest in the ring less `offset` samples, 16.16 inside the ring.
int64_t spb_readBase(const InputRing* ring, int32_t offset, int32_t length, int64_t step);
// Frame sample i of that read, linearly interpolated.
float spb_ringSample(const InputRing* ring, int64_t base, int64_t step, int32_t i);
void spb_asymmetricHannWindow(float* window, int32_t length, float peak);
void spb_planGrain(GrainPlanner* pl, float ratio, int32_t onsetKind, float* window);
// Y from X (re, im split) and the previous frame's spectrum (interleaved);
// analysisHop in half-rate samples.
void spb_vocoderRun(FrameEngine* fe, const float* re, const float* im, float ratio, int32_t onsetKind,
                    float analysisHop, float* y);
