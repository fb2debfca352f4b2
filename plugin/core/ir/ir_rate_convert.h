// RateConvert: the offline converter that brings impulse responses to the
// engine's rate. A polyphase windowed-sinc filter of 1152 branches of 1152
// taps, interpolating linearly between neighbouring branches, so any rate
// from 100 to 300000 Hz reaches any other with at most 1152-fold upsampling.
//
// The 577 samples the first output waits for and the 576 zeros that end a
// stream take out the filter's delay but for half an input sample: output
// n sits at input time n × inRate / outRate + 575.5 / 1152.
//
// Its 1,327,104-tap prototype (about 5 MB) is designed by every Init: one
// converter serves one conversion. Far too slow for the audio thread; the
// host-rate converter (QvSPB_RateConvert) does that job.
#pragma once

#include <cstdint>
#include <memory>

#include "plugin/core/ir/fir_windowed_sinc.h"

class RateConvert {
 public:
  static constexpr uint32_t kPhaseCount = 1152;
  static constexpr uint32_t kTapsPerPhase = 1152;
  static constexpr uint32_t kPrototypeLength = kPhaseCount * kTapsPerPhase;
  // Input samples one output spans.
  static constexpr uint32_t kHistoryLength = 1152;
  // The most input samples, and the most outputs they may make, of one Process.
  static constexpr uint32_t kMaxBlock = 40960;
  static constexpr float kMinRate = 100.0f;
  static constexpr float kMaxRate = 300000.0f;

  // Unready: Init must follow.
  RateConvert() = default;
  RateConvert(const RateConvert&) = delete;
  RateConvert& operator=(const RateConvert&) = delete;
  virtual ~RateConvert() = default;

  // Back to the start of a stream, the prototype kept.
  virtual void Reset();

  // Checks the rates, designs the prototype and resets. False for a rate
  // outside 100..300000 Hz (NaN and subnormals included), more than 1152-fold
  // upsampling, or no memory for the filter; the converter then stays unready.
  bool Init(float inRate, float outRate);
  // The rate check and step of Init alone; on failure nothing changes.
  bool SetRates(float inRate, float outRate);

  // The input samples the filter holds back: a stream ends with this many
  // zeros, which bring out the last outputs.
  uint32_t GetDelay() const { return kHistoryLength / 2; }
  // What a caller provides for the outputs of n inputs: n when downsampling,
  // else n × outRate / inRate rounded (in float).
  uint32_t GetOutputLength(uint32_t n) const;
  // Whether Process takes a block of n samples: at most kMaxBlock in and
  // n × outRate / inRate (in float) at most kMaxBlock.
  bool TakesBlock(uint32_t n) const;

  // Converts the next block of the stream into out, which holds at least
  // kMaxBlock + 2 floats (or what the block can make); produced = outputs
  // written. A block TakesBlock refuses writes nothing and leaves produced
  // as it was; an unready converter writes nothing and sets produced to 0.
  void Process(const float* in, uint32_t n, float* out, int32_t& produced);
  // The output loop of Process over a buffer the caller keeps in the
  // converter's history form: the block's first sample at index
  // kHistoryLength + 1 - Need(), the stream before it in front. No limits,
  // and the caller moves its own history on.
  void ProcessDirect(const float* in, uint32_t n, float* out, int32_t& produced);

  bool IsReady() const { return ready_; }
  float GetInRate() const { return inRate_; }
  float GetOutRate() const { return outRate_; }
  int32_t GetIntStep() const { return intStep_; }
  float GetFracStep() const { return fracStep_; }
  float GetCutoff() const { return cutoff_; }
  int32_t GetPhase() const { return phase_; }
  int32_t GetNeed() const { return need_; }
  // Tap k of branch p: tap 1152 k + p of the prototype.
  float GetTap(uint32_t phase, uint32_t k) const { return prototype_[phase * kTapsPerPhase + k]; }

 private:
  // History in front of a largest block.
  static constexpr uint32_t kHistorySize = kHistoryLength + kMaxBlock;

  // Drops the leading samples of an n-sample block that no output reads
  // (downsampling by more than the history spans steps over them); -> how many.
  uint32_t SkipUnread(uint32_t n);
  int32_t Run(const float* history, uint32_t n, float* out);

  // Branch by branch (row p holds taps p, p + 1152, ...), so that each
  // branch's dot product reads its taps in a row.
  std::unique_ptr<float[]> prototype_;
  std::unique_ptr<float[]> history_;
  float inRate_ = 0.0f;
  float outRate_ = 0.0f;
  int32_t phase_ = static_cast<int32_t>(kPhaseCount / 2);
  float frac_ = 1e-15f;
  int32_t intStep_ = 0;
  float fracStep_ = 0.0f;
  // How many samples of the next block the next output needs, counting from 1.
  int32_t need_ = static_cast<int32_t>(kHistoryLength / 2 + 1);
  float cutoff_ = 0.0f;
  bool ready_ = false;
  FirWindowedSinc fir_;
};
