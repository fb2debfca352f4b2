// Converts a stream of audio between two sample rates one block at a time:
// a windowed-sinc polyphase filter of 36 phases of 36 taps, with linear
// interpolation between neighbouring phases. The adapter keeps one per
// direction around the engine's 48000 Hz.
//
// The object holds its filter and staging inline (about 645 KB): create it on
// the heap. Nothing is allocated after construction.
#pragma once

#include <cstdint>

#include "plugin/core/rate/fir_kernel.h"

// One side of a conversion: rate in Hz, channel count (not used by the
// converter itself) and sample bits: 16 (integer), 24 (packed integer) or 32
// (float).
struct QvSPB_RateFormat {
  float rate;
  int32_t channels;
  int32_t bits;
};

class QvSPB_RateConvert {
 public:
  static constexpr int32_t kPhases = 36;
  static constexpr int32_t kTapsPerPhase = 36;
  static constexpr uint32_t kTaps = 1296;
  // The largest block, in input frames and in output frames. Larger blocks
  // convert nothing: callers split them.
  static constexpr uint32_t kMaxFrames = 40960;
  static constexpr float kMinRate = 100.0f;
  static constexpr float kMaxRate = 300000.0f;

  // Sample format codes.
  static constexpr int32_t kPcm16 = 0;
  static constexpr int32_t kPcm24 = 1;
  static constexpr int32_t kFloat32 = 2;

  // Converts nothing until a Setup succeeds.
  QvSPB_RateConvert();
  QvSPB_RateConvert(const QvSPB_RateConvert&) = delete;
  QvSPB_RateConvert& operator=(const QvSPB_RateConvert&) = delete;

  // Checks both formats and rates, designs the filter and resets the stream.
  // False for a bit depth other than 16, 24 or 32, a rate outside
  // [100, 300000] Hz (NaN and denormals included) or more than 36 times
  // upsampling; the object then converts nothing until a Setup succeeds.
  bool Setup(const QvSPB_RateFormat& in, const QvSPB_RateFormat& out);

  // One channel of floats. `out` must hold OutputFramesFor(n) + 1 frames.
  // `produced` gets the number of frames written: 0 for a block of more than
  // kMaxFrames frames in or out, which leaves the stream as it was.
  void ConvertMono(const float* in, uint32_t n, float* out, uint32_t* produced);
  // Two channels, given by their channel pointers, in the input and output
  // formats; integer output is clamped to its range.
  void ConvertStereo(const void* in0, const void* in1, uint32_t n, void* out0, void* out1, uint32_t* produced);

  float Ratio() const { return inRate_ / outRate_; }
  // Input frames the stream holds back before they come out.
  uint32_t Latency() const { return 18; }
  // Output frames n input frames make, rounded up (a call may make one more
  // or one fewer, as the phase falls).
  uint32_t OutputFramesFor(uint32_t n) const;

  // The rate and format checks of Setup on their own; on failure nothing is
  // stored.
  bool SetRates(float inRate, float outRate);
  bool SetFormats(int32_t inBits, int32_t outBits);

  // Back to the start of a stream: no history, phase 18.
  void Reset();

  const float* Taps() const { return taps_; }
  int32_t StepInt() const { return stepInt_; }
  float StepFrac() const { return stepFrac_; }
  float Cutoff() const { return cutoff_; }
  int32_t InputFormat() const { return inputFormat_; }
  int32_t OutputFormat() const { return outputFormat_; }

 private:
  // Room for the 37 frames of history in front of a largest block, and for
  // the history move that reads past the last frame of a block.
  static constexpr uint32_t kStageLength = kMaxFrames + 2 * kTapsPerPhase;
  static constexpr uint32_t kOutStageFrames = kMaxFrames + 16;

  bool Oversized(uint32_t n) const;
  // Drops the input frames no output will read (strong downsampling can step
  // over whole blocks); returns how many of the n frames were dropped.
  uint32_t SkipUnread(uint32_t n);
  // Runs the filter over the staged input of a block of n frames; `emit`
  // takes each output frame's index and the position of its window.
  template <typename Emit>
  uint32_t Run(uint32_t n, uint32_t channels, Emit&& emit);
  void KeepHistory(uint32_t consumed, uint32_t channels);
  void SplitPhases();

  float taps_[kTaps];
  int32_t inputFormat_ = kFloat32;
  float inRate_ = 48000.0f;
  float outRate_ = 48000.0f;
  int32_t phase_ = 18;
  float frac_ = 1e-15f;
  float stage_[2][kStageLength];
  float outStage_[2 * kOutStageFrames];
  int32_t outputFormat_ = kFloat32;
  int32_t stepInt_ = 36;
  float stepFrac_ = 0.0f;
  int32_t pending_ = 19;
  float cutoff_ = 1.0f / 36.0f;
  QvNSPB_FIR fir_;
  bool ready_ = false;
  // The prototype again, phase by phase (row p holds taps p, p + 36, ...),
  // so each branch's dot product reads its taps in a row.
  float phaseTaps_[kPhases][kTapsPerPhase];
};
