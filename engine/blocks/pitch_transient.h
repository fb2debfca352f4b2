// The pitch shifter's attack detector. It follows the input's level in five
// bands at a quarter of the sample rate and, once per decision frame of
// eight blocks, says whether a note started: no onset (0), a hard onset (1)
// or a soft one (2), with the weighted band sum as its strength.
#pragma once

#include <cstdint>

constexpr int32_t SPB_DET_BANDS = 5;
constexpr int32_t SPB_DET_HISTORY = 16;    // short-term levels kept, one per block
constexpr int32_t SPB_DET_BAND_RING = 10;  // band levels kept, one per frame (25 ms)
constexpr int32_t SPB_DET_PARAMS = 7;

struct SpbDetectorBand {
  float sections[10];  // two cascade sections
  float states[4];
  float weight;
  int32_t holdFrames;
  float blockPeak;  // largest |x| since the band was last processed
  float peak;
  float env;
  float release;  // the release coefficient in use, speeding up over time
  int32_t hold;
  float onsetEnv;
  int32_t ringIndex;
  float* ring;  // SPB_DET_BAND_RING levels in dB
};

struct TransientDetector {
  // Construction values.
  float blockDuration;
  int32_t framesPerDecision;  // 8
  float shortDecay, longDecay, peakDecay, onsetDecay;
  float attack, releaseStart, releaseSpeedup;
  int32_t ringMinCount;     // oldest band levels the minimum is taken over
  int32_t confirmFrames;    // soft-onset confirmation delay
  int32_t adaptiveFrames;   // how long the raised threshold is held
  const float* highPass;    // five coefficients, in the block's state area

  // Parameters.
  float gateDb;
  float detectThreshold;
  float hardThreshold;
  float bandThreshold;
  int32_t retriggerFrames;
  int32_t adaptive;
  float softRiseDb;

  // Running state.
  float decimStates[6];
  float highPassStates[2];
  float shortEnv, longEnv;
  float history[SPB_DET_HISTORY];
  int32_t historyIndex;
  float levelDb;      // g: short-term level of this block
  float longDb;       // L
  float levelWeight;  // w_l
  SpbDetectorBand band[SPB_DET_BANDS];
  float sum, prevSum;
  int32_t bandsOver;
  int32_t frameActive;
  int32_t countdown;
  int32_t ringing;
  int32_t lastKind;
  int32_t retrigger;
  int32_t pending;
  int32_t pendingDelay;
  int32_t adaptiveCounter;
  float prevLevelDb;

  // Outputs of the last block.
  int32_t kind;
  float strength;
  int32_t decided;
};

// bandRing: SPB_DET_BANDS x SPB_DET_BAND_RING floats; highPassCoefs: 5 floats
// that construction fills.
void spb_detectorInit(TransientDetector* det, float blockDuration, float* bandRing, float* highPassCoefs);
// -> 0, or 1 for an unknown index. Every parameter is a float.
int32_t spb_detectorSetParam(TransientDetector* det, int32_t index, float value);
// One block of 16 unfiltered input samples.
void spb_detectorProcess(TransientDetector* det, const float* input);
