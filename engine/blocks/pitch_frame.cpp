#include "engine/blocks/pitch_frame.h"

#include <cmath>
#include <cstring>

#include "engine/blocks/reverb_math.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kBinWidth = kTwoPi / SPB_FRAME;  // radians per half-rate sample per bin
constexpr int32_t kDecimation = 2;
constexpr int32_t kTwoFrameHop = SPB_FRAME_OUT;  // analysis hop of the two-frame read
constexpr int32_t kGrainsPerRun = SPB_GRAIN / SPB_FRAME_OUT;  // 4
constexpr float kTransientGain = 1.00617182f;

int32_t even(int32_t x) { return ((x + 1) / 2) * 2; }

float wrapPhase(float x) { return x - kTwoPi * std::floor(x / kTwoPi + 0.5f); }

// 0.5 - 0.5 cos(pi n / d) for n = first, first + 1, ... written at
// window[pos], stepping pos by dir, count values; the cosine comes from a
// rotation, not one call per sample.
void raisedCosine(float* window, int32_t pos, int32_t dir, int32_t first, int32_t count, double d) {
  if (count <= 0) return;
  if (!(d > 0.0)) {
    for (int32_t i = 0; i < count; ++i, pos += dir) window[pos] = 1.0f;
    return;
  }
  const double step = 3.14159265358979323846 / d;
  const double cs = std::cos(step), sn = std::sin(step);
  double c = std::cos(step * first), s = std::sin(step * first);
  for (int32_t i = 0; i < count; ++i, pos += dir) {
    window[pos] = static_cast<float>(0.5 - 0.5 * c);
    const double nc = c * cs - s * sn;
    s = s * cs + c * sn;
    c = nc;
  }
}

}  // namespace

void spb_ringWrite(InputRing* ring, const float* block, int32_t count) {
  if (ring->written == 0) {
    std::memset(ring->data, 0, sizeof ring->data);
    ring->written = 1;
  }
  std::memcpy(ring->data + ring->write, block, static_cast<size_t>(count) * sizeof(float));
  ring->write += count;
  if (ring->write >= SPB_RING_LENGTH) ring->write -= SPB_RING_LENGTH;
}

int64_t spb_readStep(float ratio) { return static_cast<int64_t>(std::llround(kDecimation * ratio * 65536.0)); }

int64_t spb_readBase(const InputRing* ring, int32_t offset, int32_t length, int64_t step) {
  const int64_t ringFixed = static_cast<int64_t>(SPB_RING_LENGTH) << 16;
  int64_t base = (static_cast<int64_t>(ring->write - 1 - offset) << 16) - (length - 1) * step;
  base %= ringFixed;
  if (base < 0) base += ringFixed;
  return base;
}

float spb_ringSample(const InputRing* ring, int64_t base, int64_t step, int32_t i) {
  const int64_t pos = base + i * step;
  // base lies inside the ring and a read spans less than twice its length.
  int32_t idx = static_cast<int32_t>(pos >> 16);
  while (idx >= SPB_RING_LENGTH) idx -= SPB_RING_LENGTH;
  int32_t next = idx + 1;
  if (next >= SPB_RING_LENGTH) next = 0;
  const float frac = static_cast<float>(pos & 0xffff) * (1.0f / 65536.0f);
  return ring->data[idx] + (ring->data[next] - ring->data[idx]) * frac;
}

void spb_asymmetricHannWindow(float* window, int32_t length, float peak) {
  std::memset(window, 0, SPB_FRAME * sizeof(float));
  int32_t m = length < 1 ? 1 : (length > SPB_FRAME ? SPB_FRAME : length);
  const int32_t start = SPB_FRAME - m;
  if (m == 1) {
    window[SPB_FRAME - 1] = 1.0f;
    return;
  }
  // The half-sample flag: the window is taken one sample longer with its
  // peak half a sample later, so that neither end sample is zero.
  double p = peak;
  double mm = m;
  if (std::floor(p + 0.5) < m) {
    p += 0.5;
    mm += 1.0;
  }
  int32_t rising = static_cast<int32_t>(std::floor(p)) + 1;  // n = 0 .. floor(p)
  if (rising > m) rising = m;
  if (rising < 0) rising = 0;
  raisedCosine(window, start, 1, 0, rising, p);
  const int32_t falling = m - rising;  // from the last sample back to start + floor(p) + 1
  raisedCosine(window, SPB_FRAME - 1, -1, 1, falling, mm - 1.0 - p);
}

void spb_planGrain(GrainPlanner* pl, float ratio, int32_t onsetKind, float* window) {
  const int32_t N = SPB_FRAME, G = SPB_GRAIN, K = SPB_FRAME_OUT;
  if (pl->started == 0) {
    pl->prevLength = N;
    pl->prevPeak = N * pl->shape;
    pl->shrink = std::fmin(1.0f, 1.0f / ratio);
    pl->started = 1;
  }
  // The ratio is held while a transient run is under way.
  const bool holdRatio = pl->state == 1 || pl->state == 2 || (pl->state == 3 && pl->framesInState == 0);
  if (!holdRatio) pl->shrink = std::fmin(1.0f, 1.0f / ratio);
  const float rp = pl->shrink;
  if (onsetKind >= 1) {
    pl->framesSinceOnset = 0;
  } else if (pl->framesSinceOnset < 1000000) {
    ++pl->framesSinceOnset;
  }

  const int32_t mSteady = even(static_cast<int32_t>(std::floor(((rp - 1.0f) * pl->upFactor + 1.0f) * N + 0.5f)));
  const int32_t mSoft = even(static_cast<int32_t>(std::floor(((rp - 1.0f) * pl->maxOverlap + 1.0f) * N + 0.5f)));
  auto steadyPeak = [&](int32_t m) { return m - ((rp - 1.0f) * pl->downFactor + 1.0f) * (1.0f - pl->shape) * N; };
  auto softPeak = [&](int32_t m) { return (1.0f - G / (2.0f * m)) * (m - 1); };

  int32_t m = mSteady;
  float P = steadyPeak(m);
  int32_t frameState = pl->state;  // the state whose window this frame uses
  int32_t d = 0;
  auto transient = [&] {
    pl->offset = static_cast<int32_t>(std::floor(K * rp + 0.5f)) - K;
    m = G + pl->offset;
    P = (m - 1) * 0.5f;
    d = pl->offset;
    pl->state = 1;
    pl->runKind = 1;
    pl->framesInState = 1;
    frameState = 1;
  };
  auto soft = [&] {
    m = mSoft;
    P = softPeak(m);
    pl->state = 4;
    pl->runKind = 2;
    pl->framesInState = 1;
    frameState = 4;
  };
  auto growBack = [&](bool peakFloor) {
    const int32_t mFull = static_cast<int32_t>(std::floor(((rp - 1.0f) * pl->upFactor + 1.0f) * N + 0.5f));
    const int32_t mGrow = static_cast<int32_t>(std::floor(K * rp + pl->prevLength + 0.5f));
    m = even(mFull < mGrow ? mFull : mGrow);
    const float y = m - pl->prevLength + pl->prevPeak;
    const float ps = steadyPeak(m);
    if (peakFloor) {
      P = std::fmax(y - K * rp, ps);
    } else {
      P = std::fmax(m * 0.5f, std::fmin(y, std::fmax(y - K * rp, ps)));
    }
    ++pl->framesInState;
    if (mFull <= mGrow && ps >= P) {
      pl->state = 0;
      pl->framesInState = 0;
    }
  };

  switch (pl->state) {
    case 1:
    case 2:
      d = pl->offset;
      m = pl->prevLength + d;
      P = (m - 1) * 0.5f;
      if (++pl->framesInState >= kGrainsPerRun) {
        if (pl->state == 1) {
          pl->state = 2;
          pl->offset = -pl->offset;
        } else {
          pl->state = 3;
          pl->offset = 0;
        }
        pl->framesInState = 0;
      }
      break;
    case 3:
      if (onsetKind == 1) {
        transient();
      } else if (onsetKind == 2) {
        soft();
      } else {
        growBack(false);
      }
      break;
    case 4:
      if (onsetKind == 1) {
        transient();
      } else {
        m = mSoft;
        P = softPeak(m);
        if (++pl->framesInState >= 2 * kGrainsPerRun) {
          pl->state = 5;
          pl->framesInState = 0;
        }
      }
      break;
    case 5:
      if (onsetKind == 1) {
        transient();
      } else if (onsetKind == 2) {
        soft();
      } else {
        growBack(true);
      }
      break;
    default:
      if (onsetKind == 1) {
        transient();
      } else if (onsetKind == 2) {
        soft();
      } else {
        m = mSteady;
        P = steadyPeak(m);
      }
      break;
  }

  if (m < 2) m = 2;
  if (m > N) m = N;
  int32_t peak = static_cast<int32_t>(std::lround(P));
  if (m - peak < G / 2) peak = m - G / 2;
  if (peak < 0) peak = 0;
  spb_asymmetricHannWindow(window, m, static_cast<float>(peak));
  double moment = 0.0, area = 0.0;
  for (int32_t i = N - m; i < N; ++i) {
    moment += static_cast<double>(window[i]) * i;
    area += window[i];
  }
  pl->centre = area > 0.0 ? static_cast<float>(moment / area) : static_cast<float>(N - 1);

  pl->length = m;
  pl->peak = peak;
  pl->position = N - m + peak;
  pl->tail = frameState == 1 || frameState == 2;
  if (pl->tail) {
    pl->start = N - G;
  } else {
    int32_t o = static_cast<int32_t>(std::lround(pl->position - G * 0.5f));
    pl->start = o < 0 ? 0 : (o > N - G ? N - G : o);
  }
  pl->advance = K + (pl->tail ? d : 0);
  pl->prevLength = m;
  pl->prevPeak = static_cast<float>(peak);

  float gain = kTransientGain;
  if (pl->shape > 0.625f) gain *= (pl->shape - 0.625f) * 0.608f + 1.0f;
  // After an onset the grains are shorter and, in a transient run, windowed
  // twice; the post-onset factor makes their overlap-add sum come out at the
  // level of the steady grains: A over half the summed product of the two
  // windows the grain passes through. In steady state that sum is A already.
  const bool postOnset = (pl->runKind == 1 && pl->framesSinceOnset < SPB_POST_ONSET_START) ||
                         (pl->runKind == 2 && pl->framesSinceOnset < 38);
  if (postOnset) {
    double s = 0.0;
    for (int32_t i = 0; i < G; ++i) {
      const float ws = pl->tail ? window[N - G + i] : pl->hann[i];
      s += static_cast<double>(window[pl->start + i]) * ws;
    }
    float f = s > 1e-3 ? static_cast<float>(pl->advance / (0.5 * s)) : 1.0f;
    gain *= std::fmin(2.0f, std::fmax(0.5f, f));
  }
  const float ramp = pl->framesSinceOnset * pl->rampSlope + pl->rampStart;
  gain *= std::fmin(1.0f, ramp * ramp + 0.001f);
  pl->gain = gain;
}

namespace {

float regionWeight(int32_t bin) {
  if (bin < 375) return 1.0f;
  if (bin < 657) return 1.2f;
  return 2.0f;
}

// The spectral peak picker: candidate peaks of X in bin order, at most
// `limit`, into the vocoder's picker.
int32_t pickPeaks(PeakLockedVocoder* v, const float* re, const float* im, int32_t limit) {
  auto power = [&](int32_t i) { return re[i] * re[i] + im[i] * im[i]; };
  int32_t count = 0;
  float h = 1e-5f;
  int32_t c = 0;  // next remembered bin
  for (int32_t i = 1; i <= SPB_BINS - 2 && count < SPB_MAX_PEAKS; ++i) {
    while (c < v->contCount && v->contBin[c] < i) ++c;
    const float pi = power(i);
    if (c < v->contCount && v->contBin[c] == i) {
      const float mag = std::sqrt(pi);
      const float rem = v->contMag[c];
      const float lo = std::fmin(mag, rem), hi = std::fmax(mag, rem);
      if (hi < 1.7783f * lo) {
        if (count > 0 && i - v->picker.bin[count - 1] <= 2) {
          // Merges with the neighbour just found, keeping the larger.
          if (mag > v->picker.magnitude[count - 1]) {
            v->picker.bin[count - 1] = i;
            v->picker.magnitude[count - 1] = mag;
          }
          v->picker.remembered[count - 1] = rem;
        } else {
          v->picker.bin[count] = i;
          v->picker.magnitude[count] = mag;
          v->picker.remembered[count] = rem;
          ++count;
        }
        h = std::fmax(1e-5f, h * 0.794328f);
        ++i;  // the bin after it is skipped
        h = std::fmax(1e-5f, h * 0.794328f);
        continue;
      }
    }
    if (pi > h && pi >= power(i - 1) && pi > power(i + 1)) {
      v->picker.bin[count] = i;
      v->picker.magnitude[count] = std::sqrt(pi);
      v->picker.remembered[count] = 0.0f;
      ++count;
      h = 0.031623f * pi;
    }
    h = std::fmax(1e-5f, h * 0.794328f);
  }
  {
    const int32_t last = SPB_BINS - 1;
    const float pl = power(last);
    const float dc = re[0] * re[0];
    if (count < SPB_MAX_PEAKS && pl > h && pl > power(last - 1) && pl > dc) {
      v->picker.bin[count] = last;
      v->picker.magnitude[count] = std::sqrt(pl);
      v->picker.remembered[count] = 0.0f;
      ++count;
    }
  }
  if (count == 0) return 0;

  // Masking curve: every peak spreads a falling skirt over the cells around it.
  std::memset(v->picker.mask, 0, sizeof v->picker.mask);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t b = v->picker.bin[k];
    const float wa = regionWeight(b) * v->picker.magnitude[k];
    const int32_t cell = b / 4;
    v->picker.mask[cell] = std::fmax(v->picker.mask[cell], wa);
    const float slope = b / 1024.0f * 0.38450003f + 0.1778f;
    float s = wa;
    for (int32_t j = 1; j <= 8; ++j) {
      s *= slope;
      if (cell - j >= 0) v->picker.mask[cell - j] = std::fmax(v->picker.mask[cell - j], s);
      if (cell + j < SPB_MASK_CELLS) v->picker.mask[cell + j] = std::fmax(v->picker.mask[cell + j], s);
    }
  }
  int32_t level[SPB_MAX_PEAKS];
  int32_t histogram[40] = {};
  for (int32_t k = 0; k < count; ++k) {
    const float m = v->picker.mask[v->picker.bin[k] / 4];
    const float q = m > 0.0f ? std::sqrt(v->picker.magnitude[k] / m) : 0.0f;
    const int32_t l = static_cast<int32_t>(std::floor(39.39394f - 39.39394f * q));
    level[k] = l < 0 ? 0 : l;
    if (level[k] < 40) ++histogram[level[k]];
  }
  int32_t cut = 40;
  int32_t cumulative = 0;
  for (int32_t l = 0; l < 40; ++l) {
    cumulative += histogram[l];
    if (cumulative > limit) {
      cut = l;
      break;
    }
  }
  // Every peak above the cut level, then those at it in bin order.
  int32_t below = 0;
  for (int32_t l = 0; l < cut && l < 40; ++l) below += histogram[l];
  int32_t room = limit - below;
  int32_t kept = 0;
  for (int32_t k = 0; k < count; ++k) {
    const bool keep = level[k] < cut || (level[k] == cut && cut < 40 && room-- > 0);
    if (!keep) continue;
    v->picker.bin[kept] = v->picker.bin[k];
    v->picker.magnitude[kept] =
        v->picker.remembered[k] > 0.0f ? v->picker.remembered[k] : v->picker.magnitude[k];
    v->picker.remembered[kept] = v->picker.remembered[k];
    ++kept;
  }
  return kept;
}

// The previous peak whose bin lies nearest to `target`, within the
// matching radius; -1 when none.
int32_t matchPrevious(const PeakLockedVocoder* v, float target) {
  int32_t best = -1;
  float bestDist = 50.0f;
  for (int32_t j = 0; j < v->prevCount; ++j) {
    const float dist = std::fabs(v->prev[j].bin - target);
    if (dist <= bestDist && (best < 0 || dist < bestDist)) {
      best = j;
      bestDist = dist;
    }
  }
  return best;
}

}  // namespace

void spb_vocoderRun(FrameEngine* fe, const float* re, const float* im, float ratio, int32_t onsetKind,
                    float analysisHop, float* y) {
  PeakLockedVocoder* v = &fe->vocoder;
  const GrainPlanner* pl = &fe->planner;
  const float q = ratio > 0.0f ? 12.0f * std::log2(ratio) : 0.0f;
  if (v->frames == 0) {
    v->prevSemis = q;
    v->prevRatio = ratio;
    v->prevCentre = pl->centre;
    v->prevStart = pl->start;
  }
  for (int32_t k = 0; k < SPB_BINS; ++k) {
    y[2 * k] = re[k];
    y[2 * k + 1] = im[k];
  }
  v->curCount = 0;
  if (onsetKind == 0) {
    const float tolerance = (v->frames < 10 ? 10.0f : 2.0f) * kBinWidth;
    const float change = v->prevRatio / ratio;
    const float bound = std::exp2(0.03378f / 12.0f);
    const bool moving = change < 1.0f / bound || change > bound;
    int32_t limit = moving ? fe->peaksMoving : fe->peaksSteady;
    if (limit > SPB_MAX_PEAKS) limit = SPB_MAX_PEAKS;
    if (limit < 0) limit = 0;
    const int32_t found = limit > 0 ? pickPeaks(v, re, im, limit) : 0;

    // Phases are referred to the first sample of the frame. The grain that
    // leaves the frame at sample o lands A samples after the last one, so
    // frame starts lie A - (o - o_prev) output samples apart.
    const float hop = static_cast<float>(pl->advance - (pl->start - v->prevStart));
    for (int32_t n = 0; n < found; ++n) {
      const int32_t t = v->picker.bin[n];
      const float wt = t * kBinWidth;
      const float phaseX = std::atan2(im[t], re[t]);
      const float phasePrev = std::atan2(fe->prevSpectrum[2 * t + 1], fe->prevSpectrum[2 * t]);
      const float delta = wrapPhase(phaseX - phasePrev - wt * analysisHop);
      const float freq = delta / analysisHop + wt;
      if (std::fabs(freq - wt) > tolerance) continue;
      float phi;
      const int32_t j = moving ? matchPrevious(v, std::floor(static_cast<float>(t)) * change) : -1;
      if (j < 0) {
        phi = std::atan2(v->prevY[2 * t + 1], v->prevY[2 * t]) + hop * freq;
      } else {
        // The partial moved bins with the ratio: continue the phase of the
        // peak it came from. A windowed partial off its bin centre reads a
        // phase turned by its distance from the bin times the window's
        // centroid; undo that for the old peak and apply it for the new one.
        // (Measured on the window in use, this slope needs no table by
        // semitone and holds for downward shifts as well.)
        const SpbPeak& pj = v->prev[j];
        const float startPrev = pj.phase - (pj.frequency - pj.bin * kBinWidth) * v->prevCentre;
        const float startNow = startPrev + hop * 0.5f * (pj.frequency + freq);
        phi = startNow + (freq - wt) * pl->centre;
      }
      phi = wrapPhase(phi);
      SpbPeak& p = v->cur[v->curCount++];
      p.bin = t;
      p.magnitude = v->picker.magnitude[n];
      p.frequency = freq;
      p.phase = phi;
    }

    // Phase locking: the bins around each kept peak turn with it.
    int32_t from = 1;
    for (int32_t n = 0; n < v->curCount; ++n) {
      const SpbPeak& p = v->cur[n];
      const int32_t to = n + 1 < v->curCount ? (p.bin + v->cur[n + 1].bin) / 2 : SPB_BINS - 1;
      float s, c;
      spb_sinCosApprox(wrapPhase(p.phase - std::atan2(im[p.bin], re[p.bin])), &s, &c);
      for (int32_t k = from; k <= to; ++k) {
        if (k - p.bin > 100 || p.bin - k > 100) continue;
        const float xr = re[k], xi = im[k];
        y[2 * k] = xr * c - xi * s;
        y[2 * k + 1] = xr * s + xi * c;
      }
      float ps, pc;
      spb_sinCosApprox(p.phase, &ps, &pc);
      y[2 * p.bin] = p.magnitude * pc;
      y[2 * p.bin + 1] = p.magnitude * ps;
      from = to + 1;
    }
  }

  // Remember this frame for the next.
  std::memcpy(v->prevY, y, sizeof v->prevY);
  std::memcpy(v->prev, v->cur, sizeof(SpbPeak) * static_cast<size_t>(v->curCount));
  v->prevCount = v->curCount;
  // Closely spaced peaks, two or three bins from a neighbour, are the ones a
  // plain local-maximum test loses from frame to frame: remember them.
  v->contCount = 0;
  for (int32_t n = 0; n < v->curCount && v->contCount < SPB_CONTINUED; ++n) {
    const int32_t b = v->cur[n].bin;
    const bool close = (n > 0 && b - v->cur[n - 1].bin >= 2 && b - v->cur[n - 1].bin <= 3) ||
                       (n + 1 < v->curCount && v->cur[n + 1].bin - b >= 2 && v->cur[n + 1].bin - b <= 3);
    if (!close) continue;
    v->contBin[v->contCount] = b;
    v->contMag[v->contCount] = v->cur[n].magnitude;
    ++v->contCount;
  }
  v->prevSemis = q;
  v->prevRatio = ratio;
  v->prevCentre = pl->centre;
  v->prevStart = pl->start;
  ++v->frames;
}

namespace {

// The grain goes A samples after the last one; what overlaps the grains
// before it is added, the rest written over. Then the frame's K output
// samples are read out.
void overlapAdd(GrainOverlapAdd* ola, const float* grain, int32_t A, float* out) {
  constexpr int32_t G = SPB_GRAIN, K = SPB_FRAME_OUT;
  const int32_t mask = SPB_OLA_RING - 1;
  if (ola->started == 0) {
    ola->read = (ola->writeBase + G + A - 3 * K - K) & mask;
    ola->started = 1;
  }
  const int32_t at = ola->writeBase + A;
  if (A > G) {
    for (int32_t i = ola->writeBase + G; i < at; ++i) ola->ring[i & mask] = 0.0f;
  }
  for (int32_t i = 0; i < G; ++i) {
    float& slot = ola->ring[(at + i) & mask];
    slot = i < G - A ? slot + grain[i] : grain[i];
  }
  ola->writeBase = (ola->writeBase + A) & mask;
  for (int32_t j = 0; j < K; ++j) out[j] = ola->ring[(ola->read + j) & mask];
  ola->read = (ola->read + K) & mask;
  ola->fill = (ola->writeBase + G - ola->read) & mask;
}

}  // namespace

void spb_frameInit(FrameEngine* fe, SpbRealFft2048* fft, float* hann) {
  std::memset(fe, 0, sizeof *fe);
  fe->fft = fft;
  for (int32_t i = 0; i < SPB_GRAIN; ++i) {
    hann[i] = static_cast<float>((1.0 - std::cos(2.0 * 3.14159265358979323846 * i / SPB_GRAIN)) * 0.5);
  }
  fe->onsetInput = 1;
  fe->peaksSteady = 75;
  fe->peaksMoving = 50;
  fe->synthesisHop = 128.0f;
  GrainPlanner* pl = &fe->planner;
  pl->hann = hann;
  pl->shape = 0.5f;
  pl->upFactor = 0.5f;
  pl->downFactor = 0.5f;
  pl->maxOverlap = 0.5f;
  // The ramp starts at full gain: starting it at 0 would mute the 40 ms
  // after every detected attack, the very grains the planner centres on it.
  pl->rampStart = 1.0f;
  pl->rampSlope = 1.0f / 15.0f;
  pl->framesSinceOnset = SPB_POST_ONSET_START;
}

int32_t spb_frameSetParam(FrameEngine* fe, int32_t index, float value) {
  auto count = [](float v) {
    if (!(v > 0.0f)) return 0;
    return v >= SPB_MAX_PEAKS ? static_cast<int32_t>(SPB_MAX_PEAKS) : static_cast<int32_t>(v);
  };
  switch (index) {
    case 0: fe->onsetInput = value != 0.0f ? 1 : 0; return 0;
    case 1: fe->planner.shape = value; return 0;
    case 2: fe->peaksSteady = count(value); return 0;
    case 3: fe->peaksMoving = count(value); return 0;
    case 4: fe->synthesisHop = value; return 0;
    case 5: fe->singleFrame = value != 0.0f ? 1 : 0; return 0;
    case 6: {
      int32_t o = value > 0.0f ? (value < SPB_RING_LENGTH ? static_cast<int32_t>(value) : SPB_RING_LENGTH - 1) : 0;
      fe->jitterOffset = o;
      return 0;
    }
    default: return 1;
  }
}

void spb_frameProcess(FrameEngine* fe, const InputRing* ring, float semitones, int32_t onsetKind) {
  const int32_t N = SPB_FRAME, G = SPB_GRAIN;
  const float ratio = std::exp2(semitones / 12.0f);
  const int32_t kind = fe->onsetInput != 0 ? onsetKind : 0;
  GrainPlanner* pl = &fe->planner;
  spb_planGrain(pl, ratio, kind, fe->work);
  // The synthesis window, saved before the analysis window gives way to the
  // output spectrum.
  if (pl->tail) {
    std::memcpy(fe->grain, fe->work + N - G, G * sizeof(float));
  } else {
    std::memcpy(fe->grain, pl->hann, G * sizeof(float));
  }

  // Read through the ring in 16.16 fixed point, D * ratio ring samples per
  // frame sample, ending at the newest sample less the jitter offset.
  const int64_t step = spb_readStep(ratio);
  const int32_t extra = fe->singleFrame != 0 ? 0 : kTwoFrameHop;
  const int64_t base = spb_readBase(ring, fe->jitterOffset, extra + N, step);
  auto sample = [&](int32_t i) { return spb_ringSample(ring, base, step, i); };
  auto readFrame = [&](int32_t first) {
    for (int32_t n = 0; n < N / 2; ++n) {
      fe->even[n] = sample(first + 2 * n) * fe->work[2 * n];
      fe->odd[n] = sample(first + 2 * n + 1) * fe->work[2 * n + 1];
    }
  };
  float analysisHop;
  if (extra > 0) {
    readFrame(0);
    spb_realFft2048(fe->fft, fe->even, fe->odd, fe->prevSpectrum);
    readFrame(extra);
    analysisHop = static_cast<float>(extra);
  } else {
    readFrame(0);
    analysisHop = fe->synthesisHop / (kDecimation * ratio);
  }
  spb_realFft2048InPlace(fe->fft, fe->even, fe->odd);
  spb_vocoderRun(fe, fe->even, fe->odd, ratio, kind, analysisHop, fe->work);
  if (extra == 0) {
    for (int32_t k = 0; k < SPB_BINS; ++k) {
      fe->prevSpectrum[2 * k] = fe->even[k];
      fe->prevSpectrum[2 * k + 1] = fe->odd[k];
    }
  }
  spb_realIfft2048(fe->fft, fe->work, fe->even, fe->odd);

  const float g = pl->gain * 0.5f;
  for (int32_t i = 0; i < G; ++i) {
    const int32_t n = i + pl->start;
    const float x = (n & 1) == 0 ? fe->even[n >> 1] : fe->odd[n >> 1];
    fe->grain[i] *= x * g;
  }

  overlapAdd(&fe->ola, fe->grain, pl->advance, fe->out);
}
