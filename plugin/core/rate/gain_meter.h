// A gain stage for up to two channels with a peak meter and a clip detector.
// The gain glides to each new value through a one-pole smoother; the meter
// keeps the last block's peak, a held peak for readouts and clip flags, time
// stamped by the core's millisecond clock.
//
// Processing runs on the audio thread and readouts on others, without locks:
// the words both touch are relaxed atomics, so a readout may mix two
// consecutive blocks but never sees a torn value. Channel arguments above 1
// still process audio but skip every peak record.
#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/core/rate/fader.h"

class Nvkp_GainMeter {
 public:
  // A level older than this many milliseconds reads as silence.
  static constexpr uint32_t kHoldMs = 2999;
  static constexpr float kFloorDb = -120.0f;
  // The gain in dB a linear gain of 0 stands for.
  static constexpr float kSilentDb = -100.0f;

  Nvkp_GainMeter();
  Nvkp_GainMeter(const Nvkp_GainMeter&) = delete;
  Nvkp_GainMeter& operator=(const Nvkp_GainMeter&) = delete;

  virtual ~Nvkp_GainMeter();
  // Turning metering on from off forgets both channels' peaks.
  virtual void SetMetering(bool on);
  virtual void SetGainActive(bool active);
  virtual void SetOffsetMode(bool on);
  virtual void SetMuted(bool muted);
  // The Now forms land on the new gain at once instead of gliding.
  virtual float SetGainLinearNow(float x);
  virtual float SetGainDbNow(float dB);
  // The smoother glides over 0.5 s (four time constants) at this rate.
  virtual void SetSampleRate(float fs);
  virtual float SetGainLinear(float x);
  // The smoother's new target: 10^((dB + offset in offset mode) / 20).
  virtual float SetGainDb(float dB);
  virtual void SetGainOffsetDb(float dB);
  virtual void SetPeak(uint32_t ch, float x);
  virtual void SetPeakDb(uint32_t ch, float dB);
  // The latched clip follows `clip` when it is set or differs from `previous`.
  virtual void SetClipState(uint32_t ch, bool clip, int32_t count, bool previous);
  virtual void CopyChannel(uint32_t to, uint32_t from);
  // The last peaks and clips of channels first..last of `other`, as if they
  // had just been metered here.
  virtual void CopyPeaksFrom(uint32_t first, uint32_t last, const Nvkp_GainMeter& other);
  // The requested gain as a 16-bit factor; 0 or less means silence.
  virtual int32_t GainAsPcm16() const;
  virtual float GetGainDb() const;
  virtual float GetGainOffsetDb() const;
  // The held level of a channel and its clip flag (`clip` may be null). With
  // `consume`, a newly metered block becomes the held one and the latched clip
  // is handed over and cleared.
  virtual float GetPeak(uint32_t ch, bool* clip, bool consume);
  // As GetPeak in dB, kFloorDb for silence.
  virtual float GetPeakDb(uint32_t ch, bool* clip, bool consume);
  virtual float GetLastPeak(uint32_t ch, bool* clip) const;
  // Gain and metering as the flags ask, in place or from src to dst.
  virtual void ProcessInPlace(float* buf, uint32_t ch, uint32_t n);
  virtual void ProcessSilence(float* buf, uint32_t ch, uint32_t n);
  virtual void Process(const float* src, float* dst, uint32_t ch, uint32_t n);
  virtual void CopyMaybeMeter(const float* src, float* dst, uint32_t ch, uint32_t n);
  // The building blocks of the above; src and dst may be the same buffer.
  virtual void GainAndMeter(const float* src, float* dst, uint32_t ch, uint32_t n);
  virtual void Gain(const float* src, float* dst, uint32_t ch, uint32_t n);
  virtual void CopyAndMeter(const float* src, float* dst, uint32_t ch, uint32_t n);
  virtual void Copy(const float* src, float* dst, uint32_t n);
  virtual void SilenceAndMeter(float* buf, uint32_t ch, uint32_t n);
  virtual void Silence(float* buf, uint32_t n);
  virtual void Meter(const float* buf, uint32_t ch, uint32_t n);

  bool MeteringOn() const { return meteringOn_; }
  bool GainActive() const { return gainActive_; }
  bool Muted() const { return muted_; }
  bool OffsetMode() const { return offsetMode_; }
  const QvSPESU_Fader& Fader() const { return fader_; }
  // Consecutive samples above full scale at the end of the last block.
  int32_t OverCount(uint32_t ch) const;

 private:
  struct Channel {
    std::atomic<float> peak{0.0f};
    std::atomic<bool> clipNow{false};
    std::atomic<bool> clipLatched{false};
    std::atomic<int32_t> overCount{0};
    std::atomic<float> heldPeak{0.0f};
    std::atomic<bool> heldClip{false};
    std::atomic<bool> newPeak{false};
    std::atomic<uint32_t> stamp{0};
  };

  bool MeteringChannel(uint32_t ch) const { return meteringOn_ && ch <= 1; }
  bool Silent() const { return GainAsPcm16() <= 0 || muted_; }
  void ClearPeaks();

  bool gainActive_ = false;
  bool muted_ = false;
  bool offsetMode_ = false;
  QvSPESU_Fader fader_;
  float gainDb_ = 0.0f;
  float offsetDb_ = 0.0f;
  bool meteringOn_ = false;
  Channel channels_[2];
};
