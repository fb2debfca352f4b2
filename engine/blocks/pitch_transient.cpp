#include "engine/blocks/pitch_transient.h"

#include <cmath>
#include <cstring>

#include "engine/blocks/reverb_math.h"

namespace {

constexpr int32_t kDecimation = 4;
constexpr int32_t kFrames = 8;

const float kDecimator[15] = {
    0.000123384496f, 0.000247498392f, 0.000124115293f, -1.58458698f, 0.653783619f,
    1.0f,            1.99996901f,     0.999980927f,    -1.48718798f, 0.74688822f,
    1.0f,            1.99412f,        0.994131029f,    -1.43877101f, 0.904234171f,
};

const float kHighPass[5] = {0.988954186f, -1.97790802f, 0.988954186f, -1.97778594f, 0.978031f};

struct BandTable {
  float sections[10];
  float weight;
  float holdSeconds;
};

const BandTable kBands[SPB_DET_BANDS] = {
    {{0.000945236f, -0.00189047f, 0.000945236f, -1.94021f, 0.951141f, 1, 2, 1, -1.97312f, 0.975772f}, 0.7f, 0.05f},
    {{0.0284114f, -0.0568229f, 0.0284114f, -1.53237f, 0.697326f, 1, 2, 1, -1.91232f, 0.921634f}, 1.0f, 0.025f},
    {{0.0471522f, -0.0943043f, 0.0471522f, -1.11404f, 0.683319f, 1, 2, 1, -1.66361f, 0.816777f}, 1.0f, 0.00625f},
    {{0.146615f, -0.29323f, 0.146615f, 0.195244f, 0.53916f, 1, 2, 1, -1.11627f, 0.638115f}, 1.0f, 0.003125f},
    {{0.330347f, -0.660694f, 0.330347f, -0.130507f, 0.269179f, 1, 0, 0, 0, 0}, 1.0f, 0.0015625f},
};

// The floor every level is measured against: what a silent band reads.
constexpr float kFloorDb = -120.0f;

int32_t framesOf(float seconds, float frameSeconds) {
  return static_cast<int32_t>(std::floor(seconds / frameSeconds + 0.5f));
}

// A band's level, once per decision frame.
void processBand(TransientDetector* det, SpbDetectorBand* b) {
  const float x = b->blockPeak;
  b->peak = std::fmax(x, b->peak * det->peakDecay);
  // The follower attacks when the peak rises above its released value and
  // then holds its release slow for the band's hold time; after that the
  // release speeds up frame by frame until the next attack.
  if (x > b->env * b->release) {
    b->env = (1.0f - det->attack) * x + det->attack * b->env;
    b->release = det->releaseStart;
    b->hold = b->holdFrames;
  } else {
    b->env *= b->release;
    if (b->hold > 0) {
      --b->hold;
    } else {
      b->release *= det->releaseSpeedup;
    }
  }
  b->blockPeak = 0.0f;

  const float pDb = spb_dbApprox(std::fmax(b->peak, 1e-6f));
  const float vDb = spb_dbApprox(std::fmax(b->env, 1e-6f));
  // The slot about to be written holds the oldest level.
  float minimum = b->ring[b->ringIndex];
  for (int32_t j = 1; j < det->ringMinCount; ++j) {
    minimum = std::fmin(minimum, b->ring[(b->ringIndex + j) % SPB_DET_BAND_RING]);
  }
  float rise = std::fmax(0.0f, vDb - minimum);
  b->ring[b->ringIndex] = vDb;
  b->ringIndex = (b->ringIndex + 1) % SPB_DET_BAND_RING;

  float wb = 0.0f;
  if (vDb >= pDb) {
    wb = 1.0f;
  } else if (vDb > pDb - 15.0f) {
    wb = (vDb - (pDb - 15.0f)) / 15.0f;
  }
  rise = wb * rise * det->levelWeight;
  b->onsetEnv = std::fmax(rise, b->onsetEnv * det->onsetDecay);
  if (det->longDb > det->gateDb) {
    det->sum += b->onsetEnv * b->weight;
    if (b->onsetEnv > 0.7f * det->bandThreshold) det->frameActive = 1;
    if (b->onsetEnv > det->bandThreshold) ++det->bandsOver;
  }
}

// lastKind is the path the decision took (1 for the hard decision, whatever
// kind it reports), which is what later frames hold retriggers against.
void report(TransientDetector* det, int32_t kind, int32_t lastKind) {
  det->kind = kind;
  det->strength = det->sum;
  det->lastKind = lastKind;
  det->retrigger = det->retriggerFrames;
  det->pending = 0;
  det->ringing = 1;
}

void decide(TransientDetector* det) {
  const float sum = det->sum;
  float threshold = det->detectThreshold;
  if (det->adaptive != 0 && det->adaptiveCounter > 0) {
    threshold = det->detectThreshold + 4.5f;
    if (det->ringing == 0 && sum >= det->detectThreshold && sum > det->prevSum) {
      det->adaptiveCounter = det->adaptiveFrames;
    } else {
      --det->adaptiveCounter;
    }
  }
  const float g = det->levelDb;
  if (det->prevLevelDb < g - 12.0f) {
    // A jump this large is a new note even right after another one.
    det->prevSum = 0.0f;
    det->retrigger = 0;
  }
  det->prevLevelDb = g;

  const bool lastHard = det->lastKind == 1;
  const bool noHard = det->longDb <= det->gateDb || (det->ringing != 0 && lastHard) ||
                      (det->retrigger > 0 && lastHard) ||
                      ((sum < det->hardThreshold || sum <= det->prevSum) && det->bandsOver < 4);
  if (!noHard) {
    const float old = det->history[det->historyIndex];  // 16 blocks ago
    const float rise = std::fmax(0.0f, g - old);
    report(det, rise < det->softRiseDb ? 2 : 1, 1);
  } else if (det->pending != 0) {
    // A soft onset waits its confirmation delay, then stands.
    if (--det->pendingDelay <= 0) {
      report(det, 2, 2);
      det->adaptiveCounter = det->adaptiveFrames;
    }
  } else {
    // Any one of these keeps a soft onset from starting: the signal is
    // quiet, the last note still rings, the retrigger hold runs, or the sum
    // is below the threshold or not rising. Joined by "and" instead, a
    // steady note would start a soft onset almost every frame.
    const bool quiet = det->longDb <= -40.0f || det->ringing != 0 || det->retrigger > 0 ||
                       sum < threshold || sum <= det->prevSum;
    if (quiet) {
      if (det->retrigger > 0) --det->retrigger;
    } else {
      det->pending = 1;
      det->pendingDelay = det->confirmFrames;
    }
  }
  if (det->frameActive == 0 && det->kind == 0) det->ringing = 0;

  det->prevSum = sum;
  det->decided = 1;
  det->sum = 0.0f;
  det->bandsOver = 0;
  det->frameActive = 0;
  det->countdown = det->framesPerDecision;
}

}  // namespace

void spb_detectorInit(TransientDetector* det, float blockDuration, float* bandRing, float* highPassCoefs) {
  std::memset(det, 0, sizeof *det);
  const float frame = kFrames * blockDuration;
  det->blockDuration = blockDuration;
  det->framesPerDecision = kFrames;
  det->shortDecay = std::exp(-blockDuration / 0.05f);
  det->longDecay = std::exp(-0.5f * blockDuration);
  det->peakDecay = std::exp(-frame * 0.5f);
  det->onsetDecay = std::exp(-frame / 0.0164f);
  det->attack = std::exp(-frame / 0.003847f);
  det->releaseStart = std::exp(-frame / 0.1664f);
  det->releaseSpeedup = std::exp(-frame / 0.531999f);
  det->ringMinCount = static_cast<int32_t>(std::ceil(0.02f / frame));
  if (det->ringMinCount > SPB_DET_BAND_RING) det->ringMinCount = SPB_DET_BAND_RING;
  if (det->ringMinCount < 1) det->ringMinCount = 1;
  det->confirmFrames = framesOf(0.002666667f, frame);
  det->adaptiveFrames = static_cast<int32_t>(std::floor(0.2f / frame));
  std::memcpy(highPassCoefs, kHighPass, sizeof kHighPass);
  det->highPass = highPassCoefs;

  for (int32_t k = 0; k < SPB_DET_BANDS; ++k) {
    SpbDetectorBand* b = &det->band[k];
    std::memcpy(b->sections, kBands[k].sections, sizeof b->sections);
    b->weight = kBands[k].weight;
    b->holdFrames = static_cast<int32_t>(std::ceil(kBands[k].holdSeconds / frame));
    b->release = det->releaseStart;
    b->ring = bandRing + k * SPB_DET_BAND_RING;
    // A silent past: the first attack after construction rises from the floor.
    for (int32_t j = 0; j < SPB_DET_BAND_RING; ++j) b->ring[j] = kFloorDb;
  }
  for (float& h : det->history) h = kFloorDb;
  det->levelDb = kFloorDb;
  det->longDb = kFloorDb;
  det->prevLevelDb = -90.0f;
  det->countdown = kFrames - 1;

  det->gateDb = -50.0f;
  det->detectThreshold = 7.5f;
  det->hardThreshold = 15.0f;
  det->bandThreshold = 2.0f;
  det->retriggerFrames = framesOf(0.05f, frame);
  det->adaptive = 1;
  det->softRiseDb = 0.0f;
}

int32_t spb_detectorSetParam(TransientDetector* det, int32_t index, float value) {
  switch (index) {
    case 0: det->gateDb = value; return 0;
    case 1: det->detectThreshold = value; return 0;
    case 2: det->hardThreshold = value; return 0;
    case 3: det->bandThreshold = value; return 0;
    case 4: {
      const float frames = std::floor(value / (det->framesPerDecision * det->blockDuration) + 0.5f);
      det->retriggerFrames = frames > 0.0f ? (frames < 1e6f ? static_cast<int32_t>(frames) : 1000000) : 0;
      return 0;
    }
    case 5: det->adaptive = value != 0.0f ? 1 : 0; return 0;
    case 6: det->softRiseDb = value; return 0;
    default: return 1;
  }
}

void spb_detectorProcess(TransientDetector* det, const float* input) {
  det->kind = 0;
  det->strength = 0.0f;
  det->decided = 0;

  float low[16];
  spb_runBiquadCascade(input, low, kDecimator, det->decimStates, 3, 16);
  float dec[4];
  for (int32_t i = 0; i < 4; ++i) dec[i] = low[i * kDecimation + kDecimation - 1];

  float hp[4];
  spb_runBiquadCascade(dec, hp, det->highPass, det->highPassStates, 1, 4);
  float b = 0.0f;
  for (float v : hp) b = std::fmax(b, std::fabs(v));

  det->shortEnv = std::fmax(b, det->shortEnv * det->shortDecay);
  const float oldLong = det->longEnv;
  det->longEnv = std::fmax(b, det->longEnv * det->longDecay);
  if (oldLong <= det->longEnv * 0.9441f) det->adaptiveCounter = 0;

  const float g = spb_dbApprox(det->shortEnv + 1e-6f);
  const float L = spb_dbApprox(det->longEnv + 1e-6f);
  det->levelDb = g;
  det->longDb = L;
  det->history[det->historyIndex] = g;
  det->historyIndex = (det->historyIndex + 1) % SPB_DET_HISTORY;
  det->levelWeight = std::fmin(1.0f, std::fmax(0.0f, (g - L + 20.0f) / 14.0f));

  for (int32_t k = 0; k < SPB_DET_BANDS; ++k) {
    SpbDetectorBand* band = &det->band[k];
    float y[4];
    spb_runBiquadCascade(dec, y, band->sections, band->states, 2, 4);
    for (float v : y) band->blockPeak = std::fmax(band->blockPeak, std::fabs(v));
  }

  // The five bands are followed one per block in the last five blocks of a
  // frame, the highest first.
  if (det->countdown >= 0 && det->countdown < SPB_DET_BANDS) processBand(det, &det->band[det->countdown]);
  if (det->countdown == 0) decide(det);
  --det->countdown;
}
