/*
 * Applies a smoothed gain, silence or a plain copy to blocks of audio and records the peak and
 * clipping of the result. The gain setters turn decibels into a linear target for the one
 * smoother, and the process calls choose a building block from the gain, mute and metering flags.
 * Meter measures the finished samples and publishes them in the channel's atomics. GetPeak picks
 * that record up for readouts; with consume it makes the new peak the held one and takes the
 * latched clip.
 */
#include "plugin/core/rate/gain_meter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "plugin/core/base/core_clock.h"

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

float DbToLinear(float dB) { return static_cast<float>(std::pow(10.0, static_cast<double>(dB) / 20.0)); }

// Zero has no logarithm, so it maps to -100 dB. That is a factor of 0.00001, which GainAsPcm16
// truncates to 0 (0.33 of a step), so Silent() holds.
float LinearToDb(float x) { return x == 0.0f ? Nvkp_GainMeter::kSilentDb : 20.0f * std::log10(x); }

// The clip flag covers the whole block while overCount is only the run still open at its end: four
// samples over followed by a quiet one give clip true and overCount 0.
struct BlockPeak {
  float peak;
  int32_t overCount;
  bool clip;
};

// The over-count runs across blocks: four or more consecutive samples above
// full scale are a clip. It stops at INT_MAX rather than wrapping on a
// signal that stays over for hours.
inline void CountOver(float magnitude, int32_t& count, bool& clip) {
  if (magnitude > 1.0f) {
    count += count != INT_MAX;
    clip |= count > 3;
  } else {
    count = 0;
  }
}

// The peak in eight lanes, eight samples a step. Only a block that goes
// above full scale needs the over-count sample by sample; any other block
// ends it (a sample at or below full scale resets it).
BlockPeak MeasureBlock(const float* x, uint32_t n, int32_t overCount) {
  float lanes[8] = {};
  uint32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (uint32_t j = 0; j < 8; ++j) {
      const float a = std::fabs(x[i + j]);
      // The comparison is false for NaN, so a NaN sample leaves the lane's peak as it was.
      lanes[j] = a > lanes[j] ? a : lanes[j];
    }
  }
  for (; i < n; ++i) {
    const float a = std::fabs(x[i]);
    lanes[0] = a > lanes[0] ? a : lanes[0];
  }
  BlockPeak result{0.0f, overCount, false};
  for (float lane : lanes) result.peak = lane > result.peak ? lane : result.peak;
  // An empty block returns before the reset below, so a run over full scale survives it.
  if (n == 0) return result;
  if (!(result.peak > 1.0f)) {
    result.overCount = 0;
    return result;
  }
  // The count starts from the previous block's run: with 2 carried in, two more samples over full
  // scale make 4 and set the clip.
  for (i = 0; i < n; ++i) CountOver(std::fabs(x[i]), result.overCount, result.clip);
  return result;
}

}  // namespace

Nvkp_GainMeter::Nvkp_GainMeter() {
  fader_.SetTime(0.5f, 4.0f);
  fader_.SetTarget(1.0f);
}

Nvkp_GainMeter::~Nvkp_GainMeter() = default;

void Nvkp_GainMeter::ClearPeaks() {
  for (Channel& c : channels_) {
    c.peak.store(0.0f, kRelaxed);
    c.clipNow.store(false, kRelaxed);
    c.clipLatched.store(false, kRelaxed);
    c.overCount.store(0, kRelaxed);
    c.heldPeak.store(0.0f, kRelaxed);
    c.heldClip.store(false, kRelaxed);
    c.newPeak.store(false, kRelaxed);
    c.stamp.store(0, kRelaxed);
  }
}

void Nvkp_GainMeter::SetMetering(bool on) {
  // Only the step from off to on clears. Repeating SetMetering(true) keeps the peaks, and after
  // switching off the last ones stay until they age out.
  if (on && !meteringOn_) ClearPeaks();
  meteringOn_ = on;
}

void Nvkp_GainMeter::SetGainActive(bool active) { gainActive_ = active; }

void Nvkp_GainMeter::SetOffsetMode(bool on) { offsetMode_ = on; }

void Nvkp_GainMeter::SetMuted(bool muted) { muted_ = muted; }

float Nvkp_GainMeter::SetGainLinearNow(float x) {
  // The target must be set before the jump, which lands on whatever target the smoother has at
  // that moment.
  const float target = SetGainLinear(x);
  fader_.Jump();
  return target;
}

float Nvkp_GainMeter::SetGainDbNow(float dB) {
  const float target = SetGainDb(dB);
  fader_.Jump();
  return target;
}

void Nvkp_GainMeter::SetSampleRate(float fs) {
  fader_.SetSampleRate(fs);
  // The coefficient depends on rate and time together, so the time is applied after the new rate:
  // at 48000 Hz it becomes exp(-8 / 48000).
  fader_.SetTime(0.5f, 4.0f);
}

// Going through decibels keeps gainDb_ the one record of the gain and lets the offset apply here
// too: 0.5 with a +6 dB offset gives a target of about 0.998.
float Nvkp_GainMeter::SetGainLinear(float x) { return SetGainDb(LinearToDb(x)); }

float Nvkp_GainMeter::SetGainDb(float dB) {
  const float target = DbToLinear(offsetMode_ ? dB + offsetDb_ : dB);
  fader_.SetTarget(target);
  // Stored without the offset, so SetGainOffsetDb can add a new offset to the plain gain instead
  // of stacking it on the old one.
  gainDb_ = dB;
  return target;
}

void Nvkp_GainMeter::SetGainOffsetDb(float dB) {
  offsetDb_ = dB;
  if (offsetMode_) fader_.SetTarget(DbToLinear(dB + gainDb_));
}

void Nvkp_GainMeter::SetPeak(uint32_t ch, float x) {
  if (ch > 1) return;
  Channel& c = channels_[ch];
  c.peak.store(x, kRelaxed);
  c.newPeak.store(true, kRelaxed);
  c.stamp.store(QvCoreNowMs(), kRelaxed);
}

void Nvkp_GainMeter::SetPeakDb(uint32_t ch, float dB) { SetPeak(ch, DbToLinear(dB)); }

void Nvkp_GainMeter::SetClipState(uint32_t ch, bool clip, int32_t count, bool previous) {
  if (ch > 1) return;
  Channel& c = channels_[ch];
  c.clipNow.store(clip, kRelaxed);
  c.overCount.store(count, kRelaxed);
  // With both flags false the latch is left alone, so an earlier clip that no readout has taken
  // yet survives; a change from true to false clears it.
  if (clip || clip != previous) c.clipLatched.store(clip, kRelaxed);
}

void Nvkp_GainMeter::CopyChannel(uint32_t to, uint32_t from) {
  if (to > 1 || from > 1 || to == from) return;
  const Channel& s = channels_[from];
  Channel& d = channels_[to];
  d.peak.store(s.peak.load(kRelaxed), kRelaxed);
  d.clipNow.store(s.clipNow.load(kRelaxed), kRelaxed);
  d.clipLatched.store(s.clipLatched.load(kRelaxed), kRelaxed);
  d.overCount.store(s.overCount.load(kRelaxed), kRelaxed);
  d.heldPeak.store(s.heldPeak.load(kRelaxed), kRelaxed);
  d.heldClip.store(s.heldClip.load(kRelaxed), kRelaxed);
  d.newPeak.store(s.newPeak.load(kRelaxed), kRelaxed);
  // The stamp is copied as well, so the copy expires together with its source, unlike
  // CopyPeaksFrom, which stamps the current time.
  d.stamp.store(s.stamp.load(kRelaxed), kRelaxed);
}

void Nvkp_GainMeter::CopyPeaksFrom(uint32_t first, uint32_t last, const Nvkp_GainMeter& other) {
  const uint32_t now = QvCoreNowMs();
  // The second bound keeps a large `last` inside the two channels; first above last copies
  // nothing.
  for (uint32_t ch = first; ch <= last && ch <= 1; ++ch) {
    const Channel& s = other.channels_[ch];
    Channel& d = channels_[ch];
    const bool clip = s.clipNow.load(kRelaxed);
    d.peak.store(s.peak.load(kRelaxed), kRelaxed);
    d.clipNow.store(clip, kRelaxed);
    d.newPeak.store(true, kRelaxed);
    d.stamp.store(now, kRelaxed);
    d.overCount.store(0, kRelaxed);
    // The latch is only ever set here, so a clip of this meter's own that is still unread is not
    // wiped by a clean block from the other one.
    if (clip) d.clipLatched.store(true, kRelaxed);
  }
}

int32_t Nvkp_GainMeter::GainAsPcm16() const {
  // The offset is left out. 0 dB gives 32767, and anything below about -90.3 dB falls under 1 and
  // truncates to 0, which Silent() treats as silence.
  const double factor = std::pow(10.0, static_cast<double>(gainDb_) / 20.0) * 32767.0;
  // A NaN or huge gain must not reach an undefined conversion.
  if (!(factor >= 0.0)) return 0;
  if (factor >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(factor);
}

float Nvkp_GainMeter::GetGainDb() const { return gainDb_; }

float Nvkp_GainMeter::GetGainOffsetDb() const { return offsetDb_; }

float Nvkp_GainMeter::GetPeak(uint32_t ch, bool* clip, bool consume) {
  float level = 0.0f;
  bool clipped = false;
  if (ch <= 1) {
    Channel& c = channels_[ch];
    // An expired record reads as level 0 with no clip and is not consumed, so its flags stay as
    // they are.
    if (QvCoreElapsedMs(c.stamp.load(kRelaxed), QvCoreNowMs()) <= kHoldMs) {
      level = c.heldPeak.load(kRelaxed);
      clipped = c.heldClip.load(kRelaxed);
      if (c.newPeak.load(kRelaxed)) {
        const float peak = c.peak.load(kRelaxed);
        // The louder of the held and new peaks is returned, but only the new one is held on: with
        // 0.8 held and 0.3 new, this call gives 0.8 and the next, without a new block, 0.3.
        level = std::max(level, peak);
        if (consume) {
          // Exchanged, not read then cleared: a clip the audio thread latches
          // in between is kept for the next readout instead of being lost.
          clipped = c.clipLatched.exchange(false, kRelaxed);
          c.heldPeak.store(peak, kRelaxed);
          c.heldClip.store(clipped, kRelaxed);
          c.newPeak.store(false, kRelaxed);
          // A run is counted afresh after a readout, so it has to reach four again to report
          // another clip.
          c.overCount.store(0, kRelaxed);
        } else {
          clipped = c.clipLatched.load(kRelaxed);
        }
      }
    }
  }
  if (clip != nullptr) *clip = clipped;
  return level;
}

float Nvkp_GainMeter::GetPeakDb(uint32_t ch, bool* clip, bool consume) {
  const float level = GetPeak(ch, clip, consume);
  return level > 0.0f ? 20.0f * std::log10(level) : kFloorDb;
}

float Nvkp_GainMeter::GetLastPeak(uint32_t ch, bool* clip) const {
  const bool inRange = ch <= 1;
  if (clip != nullptr) *clip = inRange && channels_[ch].clipNow.load(kRelaxed);
  return inRange ? channels_[ch].peak.load(kRelaxed) : 0.0f;
}

void Nvkp_GainMeter::ProcessInPlace(float* buf, uint32_t ch, uint32_t n) {
  // With the gain inactive the samples stay untouched, the mute flag is not consulted and the
  // smoother does not advance. Meter checks the channel itself.
  if (!gainActive_) {
    if (meteringOn_) Meter(buf, ch, n);
    return;
  }
  if (MeteringChannel(ch)) {
    if (Silent()) {
      SilenceAndMeter(buf, ch, n);
    } else {
      GainAndMeter(buf, buf, ch, n);
    }
  } else if (Silent()) {
    Silence(buf, n);
  } else {
    Gain(buf, buf, ch, n);
  }
}

void Nvkp_GainMeter::ProcessSilence(float* buf, uint32_t ch, uint32_t n) {
  if (MeteringChannel(ch)) {
    SilenceAndMeter(buf, ch, n);
  } else {
    Silence(buf, n);
  }
}

void Nvkp_GainMeter::Process(const float* src, float* dst, uint32_t ch, uint32_t n) {
  if (!gainActive_) {
    CopyMaybeMeter(src, dst, ch, n);
    return;
  }
  if (MeteringChannel(ch)) {
    if (Silent()) {
      SilenceAndMeter(dst, ch, n);
    } else {
      GainAndMeter(src, dst, ch, n);
    }
  } else if (Silent()) {
    Silence(dst, n);
  } else {
    Gain(src, dst, ch, n);
  }
}

void Nvkp_GainMeter::CopyMaybeMeter(const float* src, float* dst, uint32_t ch, uint32_t n) {
  if (MeteringChannel(ch)) {
    CopyAndMeter(src, dst, ch, n);
  } else {
    Copy(src, dst, n);
  }
}

void Nvkp_GainMeter::GainAndMeter(const float* src, float* dst, uint32_t ch, uint32_t n) {
  fader_.Apply(src, dst, n);
  // Measuring dst after the gain makes the peak that of the output, not the input. The order also
  // matters in place, where both are one buffer.
  Meter(dst, ch, n);
}

void Nvkp_GainMeter::Gain(const float* src, float* dst, uint32_t /*ch*/, uint32_t n) { fader_.Apply(src, dst, n); }

void Nvkp_GainMeter::CopyAndMeter(const float* src, float* dst, uint32_t ch, uint32_t n) {
  Copy(src, dst, n);
  Meter(dst, ch, n);
}

void Nvkp_GainMeter::Copy(const float* src, float* dst, uint32_t n) {
  // memmove allows partly overlapping buffers, and the length test keeps an empty block from
  // touching the pointers.
  if (src != dst && n > 0) std::memmove(dst, src, n * sizeof(float));
}

void Nvkp_GainMeter::SilenceAndMeter(float* buf, uint32_t ch, uint32_t n) {
  Silence(buf, n);
  // Metering the zeros records a zero peak and ends any run over full scale.
  Meter(buf, ch, n);
}

void Nvkp_GainMeter::Silence(float* buf, uint32_t n) {
  if (n > 0) std::memset(buf, 0, n * sizeof(float));
}

void Nvkp_GainMeter::Meter(const float* buf, uint32_t ch, uint32_t n) {
  if (ch > 1) return;
  Channel& c = channels_[ch];
  // The stored run goes in as the starting count and comes back below as the new one, which is how
  // a clip split over two blocks is found.
  const BlockPeak block = MeasureBlock(buf, n, c.overCount.load(kRelaxed));
  c.peak.store(block.peak, kRelaxed);
  c.newPeak.store(true, kRelaxed);
  c.stamp.store(QvCoreNowMs(), kRelaxed);
  c.clipNow.store(block.clip, kRelaxed);
  c.overCount.store(block.overCount, kRelaxed);
  // clipNow is overwritten by every block, while the latch is only set here, so a short clip stays
  // visible until a readout consumes it.
  if (block.clip) c.clipLatched.store(true, kRelaxed);
}

int32_t Nvkp_GainMeter::OverCount(uint32_t ch) const {
  return ch <= 1 ? channels_[ch].overCount.load(kRelaxed) : 0;
}
