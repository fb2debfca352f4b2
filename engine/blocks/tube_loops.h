// The per-sample loops of the tube stages' transfer curves, built twice (for
// the x86-64 baseline and for AVX2 with FMA) and chosen once at run time.
// They see plain records, not the blocks' coefficient areas.
#pragma once

#include <cstdint>

// The Z30 curve's constants. threshDown is stored negated: the lower knee
// starts below it.
struct TubeLoops_Z30Curve {
  float drive, slope;
  float threshUp, kneeUpK2, kneeUpC, offsetUp;
  float threshDown, kneeDownK2, kneeDownC, offsetDown;
};

// The Z30 feedback path: its constants and the state it carries from sample
// to sample.
struct TubeLoops_Z30Feedback {
  float bias;  // the smoothed bias, fixed over a block
  float f;     // band-pass coefficient F
  float gain;  // feedback gain
  float damping;
  float value;     // feedback value, in and out
  float bandPass;  // in and out
  float lowPass;   // in and out
};

struct TubeLoops {
  // The Z30 transfer without the feedback path, every sample on its own; q
  // (the smoothed bias and the feedback value) is added to each input.
  // src may be dst.
  void (*z30Plain)(const TubeLoops_Z30Curve* k, float q, const float* src, float* dst, int32_t n);
  // The Z30 transfer with the feedback path, one long recurrence; src may
  // be dst.
  void (*z30Feedback)(const TubeLoops_Z30Curve* k, TubeLoops_Z30Feedback* fb, const float* src, float* dst,
                      int32_t n);
};

// The loops for this machine, chosen the first time they are asked for.
const TubeLoops* tubeLoops(void);
