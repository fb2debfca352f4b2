// Timer-driven nodes: oscillators (22, 23), decay trigger (26), metronome
// (51), smoother (58), slide (89), envelope (90), press classifier (91),
// peak per interval (92) and fade sequencer (95). Each keeps one timer entry
// in its state, started in create and stopped in destroy; the tick is the
// environment's tick period.
#include <cmath>
#include <cstddef>

#include "engine/runtime/nodes/node_types.h"
#include "engine/runtime/nodes/timer_list.h"

using namespace nodeword;

namespace {

template <typename S>
S* stateOf(TorsaCore_Node* node) {
  return static_cast<S*>(node->state);
}

// Timer callbacks receive only the entry, so they depend on its user pointer being the node.
template <typename S>
TorsaCore_Node* ownerOf(TorsaCore_Timer* entry) {
  return static_cast<TorsaCore_Node*>(entry->user);
}

float tickOf(TorsaCore_Node* node) { return static_cast<float>(node_tickMs(node)); }

// The timer entry lives inside the node's state, so it has to be stopped before that memory goes
// away.
template <typename S>
int32_t stopTimer(TorsaCore_Node* node) {
  node_stopTimer(&stateOf<S>(node)->timer);
  return 0;
}

// --- Oscillators: state {value, min, max, step, direction, tick, timer} ----

struct Osc {
  float value, min, max, step, direction, tick;
  TorsaCore_Timer timer;
};
static_assert(sizeof(Osc) <= 88, "oscillator state");

// Turns a rate in cycles per second into a change per tick. The triangle covers its range twice
// per cycle, hence the factor 2: at 1 Hz over 0..1 with a 10 ms tick, the step is 0.02 for it and
// 0.01 for the saw.
template <bool triangle>
bool oscStep(Osc* s, float rate) {
  // Written as a negated range test so that NaN is refused too. At the upper limit one tick is a
  // whole cycle. A refused rate leaves the old step in place.
  if (!(rate >= 0.0f && rate <= 1000.0f / s->tick)) return false;
  s->step = s->tick * rate * 0.001f * (s->max - s->min) * (triangle ? 2.0f : 1.0f);
  return true;
}

template <bool triangle>
void oscTick(TorsaCore_Timer* entry) {
  TorsaCore_Node* node = ownerOf<Osc>(entry);
  Osc* s = stateOf<Osc>(node);
  if (triangle) {
    float next = s->value + s->direction * s->step;
    // The turn is decided on the value the step would reach, before moving, so the step that would
    // cross a limit goes the other way instead.
    if (next > s->max || next < s->min) s->direction = -s->direction;
    s->value += s->direction * s->step;
  } else {
    s->value += s->direction * s->step;
    if (s->value > s->max) {
      // Subtracting the range rather than jumping to min keeps the overshoot, so the saw holds its
      // average period.
      s->value -= s->max - s->min;
    } else if (s->value < s->min) {
      s->value += s->max - s->min;
    }
  }
  node_sendFloat(node, 0, s->value);
}

template <bool triangle>
int32_t oscCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount > 3) return -1;
  Osc* s = stateOf<Osc>(node);
  s->tick = tickOf(node);
  s->min = argF(args, argCount, 1, 0.0f);
  s->max = argF(args, argCount, 2, 1.0f);
  // The step is computed before the limits are put in order, so its sign follows the arguments as
  // given: min 1 and max 0 give a negative step, and the saw falls instead of rising.
  if (!oscStep<triangle>(s, argF(args, argCount, 0, 1.0f))) return -1;
  if (s->min > s->max) {
    float t = s->min;
    s->min = s->max;
    s->max = t;
  }
  s->value = (s->min + s->max) * 0.5f;
  s->direction = 1.0f;
  node_startTimer(node, &s->timer, oscTick<triangle>, node_tickMs(node));
  return 88;
}

template <bool triangle>
int32_t oscSetValue(TorsaCore_Node* node, int32_t index, const void* value) {
  Osc* s = stateOf<Osc>(node);
  if (index == 0) return oscStep<triangle>(s, f(value)) ? 0 : -1;
  if (index != 1 && index != 2) return -1;
  // The state keeps no rate, so a new range keeps the rate the step stands
  // for by scaling the step with the range.
  float oldRange = s->max - s->min;
  (index == 1 ? s->min : s->max) = f(value);
  if (s->min > s->max) {
    float t = s->min;
    s->min = s->max;
    s->max = t;
  }
  float newRange = s->max - s->min;
  // A range going from 0..1 to 0..2 doubles the step. From an empty range there is nothing to
  // scale, so the step becomes 0 and the value stands still until a rate is set.
  s->step = oldRange != 0.0f ? s->step * (newRange / oldRange) : 0.0f;
  // Recentring puts the value inside the new range whatever it was before.
  s->value = (s->min + s->max) * 0.5f;
  return 0;
}

// Changes the rate only; output comes from the timer tick.
template <bool triangle>
int32_t oscReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet != 0) return -1;
  return oscStep<triangle>(stateOf<Osc>(node), f(value)) ? 0 : -1;
}

// Only the first state word is saved, the current value in each state that uses this. After a
// restore the next tick carries on from it.
template <typename S>
int32_t readFirstWord(TorsaCore_Node* node, int32_t index, uint32_t* out, int32_t capacity) {
  return readCells(node, index, out, capacity, 0, 1);
}

template <typename S>
int32_t writeFirstWord(TorsaCore_Node* node, int32_t index, const uint32_t* words, int32_t count) {
  return writeCells(node, index, words, count, 0, 1);
}

// --- Decay trigger: state {level, step, tick, running, timer} ---------------

struct Decay {
  float level, step, tick;
  int32_t running;
  TorsaCore_Timer timer;
};
static_assert(sizeof(Decay) <= 80, "decay state");

// The rate is in full decays per second: 5 with a 10 ms tick gives a step of 0.05, so the level
// falls from 1 to 0 in about 200 ms. The strict limits keep the step above 0 and below 1. A
// refused rate changes nothing.
bool decayRate(Decay* s, float rate) {
  if (!(rate > 0.0f && rate < 1000.0f / s->tick)) return false;
  s->step = s->tick * rate * 0.001f;
  return true;
}

void decayTick(TorsaCore_Timer* entry) {
  TorsaCore_Node* node = ownerOf<Decay>(entry);
  Decay* s = stateOf<Decay>(node);
  // An idle node stays silent; the timer keeps running.
  if (!s->running) return;
  s->level -= s->step;
  // The tick that passes below 0 still sends a final 0, then the node goes idle.
  if (s->level < 0.0f) {
    s->level = 0.0f;
    s->running = 0;
  }
  node_sendFloat(node, 0, s->level);
}

int32_t decayCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount > 1) return -1;
  Decay* s = stateOf<Decay>(node);
  s->tick = tickOf(node);
  if (!decayRate(s, argF(args, argCount, 0, 5.0f))) return -1;
  s->level = 1.0f;
  s->running = 0;
  node_startTimer(node, &s->timer, decayTick, node_tickMs(node));
  return 0;
}

// Any message on inlet 0 restarts the decay from the top, even in the middle of one. Nothing is
// sent here, so the first value heard is already one step below 1.
int32_t decayReceive(TorsaCore_Node* node, int32_t inlet, const void*) {
  if (inlet != 0) return -1;
  Decay* s = stateOf<Decay>(node);
  s->level = 1.0f;
  s->running = 1;
  return 0;
}

int32_t decaySetValue(TorsaCore_Node* node, int32_t index, const void* value) {
  if (index != 0) return -1;
  return decayRate(stateOf<Decay>(node), f(value)) ? 0 : -1;
}

// --- Metronome: state {timer} ---------------------------------------------

struct Metro {
  TorsaCore_Timer timer;
};
static_assert(sizeof(Metro) <= 64, "metronome state");

// The message is a bare trigger: its value is 0 on every beat.
void metroTick(TorsaCore_Timer* entry) {
  node_sendInt(ownerOf<Metro>(entry), 0, 0);
}

int32_t metroCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount > 1) return -1;
  // The timer runs at the metronome's own period in milliseconds, not at the environment's tick.
  node_startTimer(node, &stateOf<Metro>(node)->timer, metroTick, argI(args, argCount, 0, 1000));
  return 0;
}

// A period of 0 ms or less runs at 1 ms (see node_startTimer).
int32_t metroReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet != 0) return -1;
  node_restartTimer(&stateOf<Metro>(node)->timer, i(value));
  return 0;
}

// --- Smoother: state {current, target, coefficient, tick, timer} -----------

struct Smooth {
  float current, target, coefficient, tick;
  TorsaCore_Timer timer;
};
static_assert(sizeof(Smooth) <= 80, "smoother state");

// Gives the share of the old value that a one-pole low-pass keeps per tick. At 10 Hz with a 10 ms
// tick it is exp(-0.628), about 0.53, so each tick closes roughly 47% of the gap. A refused
// frequency leaves the coefficient alone.
bool smoothFrequency(Smooth* s, float hz) {
  if (!(hz > 0.0f && hz < 2000.0f / s->tick)) return false;
  s->coefficient = std::exp(-6.2831855f * hz * s->tick / 1000.0f);
  return true;
}

void smoothTick(TorsaCore_Timer* entry) {
  TorsaCore_Node* node = ownerOf<Smooth>(entry);
  Smooth* s = stateOf<Smooth>(node);
  // In immediate mode the smoothing is skipped and the target goes out as it is.
  if (node_immediate(node)) {
    s->current = s->target;
  } else {
    s->current = (1.0f - s->coefficient) * s->target + s->coefficient * s->current;
  }
  node_sendFloat(node, 0, s->current);
}

int32_t smoothCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount > 2) return -1;
  Smooth* s = stateOf<Smooth>(node);
  s->tick = tickOf(node);
  s->target = argF(args, argCount, 0, 0.0f);
  // Without a frequency argument the coefficient stays 0, and each tick lands directly on the
  // target.
  s->coefficient = 0.0f;
  if (argCount > 1 && !smoothFrequency(s, toFloat(args[1]))) return -1;
  // Outside immediate mode the output starts at 0 and approaches the first target from there.
  s->current = node_immediate(node) ? s->target : 0.0f;
  node_startTimer(node, &s->timer, smoothTick, node_tickMs(node));
  return 80;
}

// Stores only; even in immediate mode the new value is sent by the next tick.
int32_t smoothReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  Smooth* s = stateOf<Smooth>(node);
  if (inlet == 0) {
    s->target = f(value);
    if (node_immediate(node)) s->current = s->target;
    return 0;
  }
  if (inlet == 1) return smoothFrequency(s, f(value)) ? 0 : -1;
  return -1;
}

// --- Slide: state {value, target, time, step, tick, timer} -----------------

struct Slide {
  float value, target, time, step;
  int32_t tick;  // whole milliseconds in the step formulas
  TorsaCore_Timer timer;
};
static_assert(sizeof(Slide) <= 88, "slide state");

bool slideTimeOk(float ms) { return ms > 0.0f && ms < 5000.0f; }

void slideTick(TorsaCore_Timer* entry) {
  TorsaCore_Node* node = ownerOf<Slide>(entry);
  Slide* s = stateOf<Slide>(node);
  if (s->value < s->target) {
    s->value += s->step;
    // Stopping at the target keeps the last step from overshooting and the value from swinging
    // around it.
    if (s->value > s->target) s->value = s->target;
  } else if (s->value > s->target) {
    s->value -= s->step;
    if (s->value < s->target) s->value = s->target;
  }
  // The output is limited to 0..1, so for a target outside that range the value rests at the
  // nearer end.
  s->value = clampF(s->value, 0.0f, 1.0f);
  node_sendFloat(node, 0, s->value);
}

int32_t slideCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount > 2) return -1;
  Slide* s = stateOf<Slide>(node);
  s->tick = node_tickMs(node);
  s->target = argF(args, argCount, 0, 0.0f);
  s->time = argF(args, argCount, 1, 5.0f);
  if (!slideTimeOk(s->time)) return -1;
  s->value = 0.0f;
  // The value starts at 0, so the distance to cover is the target itself. Without a time argument
  // the step is 0 and the value waits for an inlet message to set one.
  s->step = argCount > 1 ? std::fabs(s->target) * static_cast<float>(s->tick) / s->time : 0.0f;
  node_startTimer(node, &s->timer, slideTick, s->tick);
  return 88;
}

int32_t slideReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  Slide* s = stateOf<Slide>(node);
  if (inlet == 0) {
    s->target = f(value);
    // The step is fixed from the remaining distance, so a move takes the same time however far it
    // goes. From 0.2 to 0.7 in 100 ms with a 10 ms tick, the step is 0.05 and ten ticks get there.
    s->step = std::fabs(s->target - s->value) * static_cast<float>(s->tick) / s->time;
    return 0;
  }
  if (inlet == 1) {
    s->time = f(value);
    if (!slideTimeOk(s->time)) return -1;
    s->step = std::fabs(s->target - s->value) * static_cast<float>(s->tick) / s->time;
    return 0;
  }
  return -1;
}

// --- Peak per interval: state {input, peak, tick, interval, accumulated} ---

struct Peak {
  float input, peak, tick, interval, accumulated;
  TorsaCore_Timer timer;
};
static_assert(sizeof(Peak) <= 88, "peak state");

void peakTick(TorsaCore_Timer* entry) {
  TorsaCore_Node* node = ownerOf<Peak>(entry);
  Peak* s = stateOf<Peak>(node);
  s->accumulated += s->tick;
  if (s->accumulated >= s->interval) {
    node_sendFloat(node, 0, s->peak);
    s->peak = 0.0f;
    // The remainder carries over so that the average interval holds. With a 10 ms tick and an
    // interval of 25, the first send comes at 30 and leaves 5, and the next comes 20 ms later.
    s->accumulated -= s->interval;
    // If the interval was cut far below the time gathered, the backlog is dropped instead of
    // causing a send on each following tick.
    if (s->accumulated >= s->interval) s->accumulated = 0.0f;
  }
}

// An interval never shorter than one tick; NaN counts as one tick.
float peakInterval(const Peak* s, float seconds) {
  float ms = seconds * 1000.0f;
  return ms > s->tick ? ms : s->tick;
}

int32_t peakReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  Peak* s = stateOf<Peak>(node);
  if (inlet == 0) {
    // Peaks are magnitudes, so -0.8 outranks 0.5.
    s->input = std::fabs(f(value));
    if (s->input > s->peak) s->peak = s->input;
    return 0;
  }
  if (inlet == 1) {
    s->interval = peakInterval(s, f(value));
    return 0;
  }
  return -1;
}

int32_t peakCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount > 2) return -1;
  Peak* s = stateOf<Peak>(node);
  s->tick = tickOf(node);
  s->input = argF(args, argCount, 0, 0.0f);
  s->peak = 0.0f;
  s->accumulated = 0.0f;
  s->interval = argCount > 1 ? toFloat(args[1]) * 1000.0f : s->tick;
  node_startTimer(node, &s->timer, peakTick, node_tickMs(node));
  return 88;
}

// --- Envelope ---------------------------------------------------------------

enum { ATTACK = 0, DECAY = 1, SUSTAIN = 2, RELEASE = 3 };

// gate holds the raw word and is read as a float. held remembers that the current gate has already
// started its attack. sustain is the linear gain for sustainDb, and target and coefficient apply
// to the current stage only.
struct Env {
  float value;
  uint32_t gate;
  float target, attack, decay, sustainDb, release, coefficient, sustain, tick;
  TorsaCore_Timer timer;
  uint8_t attackCurve, decayCurve, releaseCurve, stage, held;
};
static_assert(sizeof(Env) <= 112, "envelope state");

const float kE1 = 0.36787944117144233f;  // exp(-1)

// Must run after each stage change and each change of a time, curve or sustain level, because
// envMove uses the stored target and coefficient. Curve 1 is an exponential approach to a target
// beyond the stage's end point; otherwise the coefficient is a fixed amount per tick.
void envCoefficients(Env* s) {
  float t = s->tick;
  switch (s->stage) {
    case ATTACK:
      if (s->attackCurve == 1) {
        // Aiming at about 1.58 makes a rise from 0 cross 1 after exactly the attack time, when the
        // curve has covered 1 - exp(-1) of the way.
        s->target = 1.0f / (1.0f - kE1);
        s->coefficient = std::exp(-t / s->attack);
      } else {
        s->target = 1.0f;
        // With a 10 ms tick and an attack of 100 ms, each tick adds 0.1.
        s->coefficient = t / s->attack;
      }
      break;
    case DECAY:
      if (s->decayCurve == 1) {
        // The target lies below sustain so that a fall from 1 reaches sustain at the end of the
        // decay time. For a sustain of 0.5 it is about 0.21.
        s->target = 1.0f - (1.0f - s->sustain) / (1.0f - kE1);
        s->coefficient = std::exp(-t / s->decay);
      } else {
        s->target = s->sustain;
        s->coefficient = -(1.0f - s->sustain) * t / s->decay;
      }
      break;
    case RELEASE:
      if (s->releaseCurve == 1) {
        // The target is below zero, about -0.58 times sustain, so a release from the sustain level
        // crosses 0 after the release time.
        s->target = (1.0f - 1.0f / (1.0f - kE1)) * s->sustain;
        s->coefficient = std::exp(-t / s->release);
      } else {
        s->target = 0.0f;
        s->coefficient = -s->sustain * t / s->release;
      }
      break;
    default:
      break;
  }
}

// A curve number other than 0 or 1 leaves the value where it is.
void envMove(Env* s, uint8_t curve) {
  if (curve == 0) {
    s->value += s->coefficient;
  } else if (curve == 1) {
    s->value = s->coefficient * s->value + (1.0f - s->coefficient) * s->target;
  }
}

void envStep(Env* s) {
  if (toFloat(s->gate) > 0.0f) {
    // The latch starts one attack per gate. The value is not reset, so a new gate during a release
    // climbs from the current level.
    if (!s->held) {
      s->held = 1;
      s->stage = ATTACK;
      envCoefficients(s);
    }
  } else {
    // A closing gate only clears the latch. Attack and decay do not look at it, so a short gate
    // still runs through both before the release begins in SUSTAIN.
    s->held = 0;
  }
  switch (s->stage) {
    case ATTACK:
      envMove(s, s->attackCurve);
      if (s->value >= 1.0f) {
        s->value = 1.0f;
        s->stage = DECAY;
        envCoefficients(s);
      }
      break;
    case DECAY:
      envMove(s, s->decayCurve);
      // Landing exactly on sustain removes the overshoot of the last step before the level is
      // held.
      if (s->value <= s->sustain) {
        s->value = s->sustain;
        s->stage = SUSTAIN;
        envCoefficients(s);
      }
      break;
    case SUSTAIN:
      s->value = s->sustain;
      if (!s->held) {
        s->stage = RELEASE;
        envCoefficients(s);
      }
      break;
    // Release is also the resting stage: the value is held at 0 until a gate opens.
    default:
      envMove(s, s->releaseCurve);
      if (s->value <= 0.0f) s->value = 0.0f;
      break;
  }
}

void envTick(TorsaCore_Timer* entry) {
  TorsaCore_Node* node = ownerOf<Env>(entry);
  Env* s = stateOf<Env>(node);
  envStep(s);
  node_sendFloat(node, 0, s->value);
}

// Times below a microsecond (and NaN) would divide by zero.
float envTime(float ms) { return ms >= 0.000001f ? ms : 0.000001f; }

int32_t envSetValue(TorsaCore_Node* node, int32_t index, const void* value) {
  Env* s = stateOf<Env>(node);
  uint8_t curve = static_cast<uint8_t>(w(value) & 0xFF);
  switch (index) {
    // A gate change needs no new coefficients; the next tick's envStep notices it.
    case 0: s->gate = w(value); return 0;
    case 1: s->attack = envTime(f(value)); break;
    case 2: s->decay = envTime(f(value)); break;
    case 3:
      s->sustainDb = f(value);
      // Converts decibels to gain: -6 dB gives about 0.5.
      s->sustain = std::pow(10.0f, s->sustainDb / 20.0f);
      break;
    case 4: s->release = envTime(f(value)); break;
    case 5: s->attackCurve = curve; break;
    case 6: s->decayCurve = curve; break;
    case 7: s->releaseCurve = curve; break;
    default: return -1;
  }
  // Refreshes the stage in progress, so a changed time or level acts from the next tick.
  envCoefficients(s);
  return 0;
}

int32_t envCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount > 8) return -1;
  Env* s = stateOf<Env>(node);
  s->tick = tickOf(node);
  s->value = 0.0f;
  s->held = 0;
  // Release at value 0 is the idle state, so nothing moves until the gate opens.
  s->stage = RELEASE;
  s->gate = argCount > 0 ? args[0] : 0;
  s->attack = envTime(argF(args, argCount, 1, 100.0f));
  s->decay = envTime(argF(args, argCount, 2, 100.0f));
  s->sustainDb = argF(args, argCount, 3, -6.0f);
  s->release = envTime(argF(args, argCount, 4, 100.0f));
  s->attackCurve = static_cast<uint8_t>(argCount > 5 ? args[5] & 0xFF : 0);
  s->decayCurve = static_cast<uint8_t>(argCount > 6 ? args[6] & 0xFF : 0);
  s->releaseCurve = static_cast<uint8_t>(argCount > 7 ? args[7] & 0xFF : 0);
  s->sustain = std::pow(10.0f, s->sustainDb / 20.0f);
  envCoefficients(s);
  // Runs one step at once, so a gate given as an argument starts its attack here. It needs the
  // coefficients set just before.
  envStep(s);
  node_startTimer(node, &s->timer, envTick, node_tickMs(node));
  return 112;
}

int32_t envReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  return envSetValue(node, inlet, value);
}

// --- Press classifier -------------------------------------------------------

struct Press {
  // The durations are counted in ticks, so the limits 50, 51 and 150 stretch with the tick period:
  // 150 ticks of 10 ms are 1.5 s.
  uint32_t tickCount;
  int32_t output, mode;
  uint8_t pressed, pending;
  uint32_t heldTicks, releasedTicks, sincePress;
  float tick;
  TorsaCore_Timer timer;
};
static_assert(sizeof(Press) <= 112, "press classifier state");

enum {
  PRESS_DOUBLE = 0,
  PRESS_DOWN = 2,
  PRESS_DOWN_MODE4 = 3,
  PRESS_SINGLE = 13,
  PRESS_HOLD = 14,
};

void pressOut(TorsaCore_Node* node, Press* s, int32_t value) {
  s->output = value;
  node_sendInt(node, 0, value);
}

void pressEvaluate(TorsaCore_Node* node, Press* s) {
  if (!s->pending) return;
  // Clearing the flag first makes each press count once. A press that is released before the next
  // tick is dropped by the test below.
  s->pending = 0;
  if (!s->pressed) return;
  s->heldTicks = 0;
  // In mode 1, a press that follows the last release by fewer than 50 ticks is the second half of
  // a double press.
  if (s->mode == 1 && s->releasedTicks < 50) {
    pressOut(node, s, PRESS_DOUBLE);
  } else if (s->mode == 0 || s->mode == 2) {
    pressOut(node, s, PRESS_DOWN);
  } else if (s->mode == 1) {
    // Starts the wait after which pressTick reports a single press, at a count of 51.
    s->sincePress = 0;
  } else if (s->mode == 4) {
    pressOut(node, s, PRESS_DOWN_MODE4);
  }
}

void pressTick(TorsaCore_Timer* entry) {
  TorsaCore_Node* node = ownerOf<Press>(entry);
  Press* s = stateOf<Press>(node);
  ++s->tickCount;
  // The counter grows on each tick, so testing for equality fires once per wait.
  if (s->sincePress == 51) {
    if (s->mode == 1) {
      pressOut(node, s, PRESS_SINGLE);
    } else if (s->mode == 3) {
      pressOut(node, s, PRESS_DOWN);
      s->pending = 0;
    }
  }
  if (s->heldTicks == 150) {
    pressOut(node, s, PRESS_HOLD);
    // Ending the press here stops heldTicks from growing, so a hold is reported once.
    s->pressed = 0;
    s->pending = 0;
  }
  pressEvaluate(node, s);
  if (s->pressed) {
    ++s->heldTicks;
  } else {
    ++s->releasedTicks;
    s->heldTicks = 0;
  }
  ++s->sincePress;
}

int32_t pressReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  Press* s = stateOf<Press>(node);
  if (inlet == 0) {
    // The value is ignored: each message on inlet 0 flips between pressed and released.
    s->pressed = s->pressed ? 0 : 1;
    if (s->pressed) {
      s->pending = 1;
    } else {
      s->releasedTicks = 0;
    }
    return 0;
  }
  if (inlet == 1) {
    s->mode = i(value);
    return 0;
  }
  return -1;
}

int32_t pressRead(TorsaCore_Node*, int32_t index, uint32_t*, int32_t) {
  return index == 0 ? 0 : -1;
}

int32_t pressCreate(TorsaCore_Node* node, int32_t, const uint32_t*) {
  Press* s = stateOf<Press>(node);
  s->tickCount = 0;
  s->output = 0;
  s->mode = 4;
  s->pressed = s->pending = 0;
  s->heldTicks = 0;
  // Far enough back that the first press cannot pass for the second half of a double press.
  s->releasedTicks = 150;
  // One past the count that pressTick looks for, so nothing is reported at startup.
  s->sincePress = 52;
  s->tick = tickOf(node);
  pressEvaluate(node, s);  // nothing is pending yet: never sends
  node_startTimer(node, &s->timer, pressTick, node_tickMs(node));
  return 0;
}

// --- Fade sequencer: state {stage, command, level, step, tick, timer} ------

struct Fade {
  int32_t stage, command;
  float level, step, tick;
  TorsaCore_Timer timer;
};
static_assert(sizeof(Fade) <= 88, "fade sequencer state");

// The two commands have the numbers of the resting stages they lead to: 0 is fully up and 2 fully
// down. Stages 1 and 3 are the fall and the rise between them.
enum { FADE_NONE = -1, FADE_IN = 0, FADE_OUT = 2 };

bool fadeTime(Fade* s, float ms) {
  // A fade must last at least one tick, which keeps the step at 1 or less; NaN is refused as well.
  // 500 ms with a 10 ms tick gives a step of 0.02.
  if (!(ms >= s->tick)) return false;
  s->step = s->tick / ms;
  return true;
}

void fadeTick(TorsaCore_Timer* entry) {
  TorsaCore_Node* node = ownerOf<Fade>(entry);
  Fade* s = stateOf<Fade>(node);
  // Drops a command whose resting stage has been reached. One that arrives during a fade waits: a
  // fade-in requested in stage 1 starts once stage 2 is reached.
  if (s->command == s->stage) s->command = FADE_NONE;
  switch (s->stage) {
    case 0:
      if (s->command == FADE_OUT) {
        s->stage = 1;
        s->level = 1.0f;
        // Outlet 2 marks the start of a fade-out. Outlet 0 gets 0 when it has finished and 1 when
        // a fade-in starts, and outlet 1 marks the end of the fade-in. The level itself is never
        // sent.
        node_sendInt(node, 2, 1);
      }
      break;
    case 1:
      s->level -= s->step;
      if (s->level < 0.0f) {
        s->stage = 2;
        s->level = 0.0f;
        node_sendInt(node, 0, 0);
      }
      break;
    case 2:
      if (s->command == FADE_IN) {
        s->stage = 3;
        s->level = 0.0f;
        node_sendInt(node, 0, 1);
      }
      break;
    default:
      s->level += s->step;
      if (s->level > 1.0f) {
        s->level = 1.0f;
        s->stage = 0;
        node_sendInt(node, 1, 1);
      }
      break;
  }
}

int32_t fadeCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount > 1) return -1;
  Fade* s = stateOf<Fade>(node);
  s->tick = tickOf(node);
  if (!fadeTime(s, argF(args, argCount, 0, 500.0f))) return -1;
  s->stage = 0;
  s->level = 1.0f;
  s->command = FADE_NONE;
  node_startTimer(node, &s->timer, fadeTick, node_tickMs(node));
  return 0;
}

// Only records the request, 0 for out and anything else for in; of several between two ticks, the
// last one counts.
int32_t fadeReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet != 0) return -1;
  stateOf<Fade>(node)->command = w(value) == 0 ? FADE_OUT : FADE_IN;
  return 0;
}

// A fade already running continues from its present level with the new step.
int32_t fadeSetValue(TorsaCore_Node* node, int32_t index, const void* value) {
  if (index != 0) return -1;
  return fadeTime(stateOf<Fade>(node), f(value)) ? 0 : -1;
}

// Types 58, 89, 91 and 92 use their receive function for set-value too, so there a value index
// means the same as the inlet number.
constexpr TorsaCore_Node_Desc kTypes[] = {
    {22, oscReceive<true>, oscSetValue<true>, readFirstWord<Osc>, writeFirstWord<Osc>,
     oscCreate<true>, stopTimer<Osc>, 88},
    {23, oscReceive<false>, oscSetValue<false>, readFirstWord<Osc>, writeFirstWord<Osc>,
     oscCreate<false>, stopTimer<Osc>, 88},
    {26, decayReceive, decaySetValue, nullptr, nullptr, decayCreate, stopTimer<Decay>, 80},
    {51, metroReceive, refuseValue, nullptr, nullptr, metroCreate, stopTimer<Metro>, 64},
    {58, smoothReceive, smoothReceive, readFirstWord<Smooth>, writeFirstWord<Smooth>, smoothCreate,
     stopTimer<Smooth>, 80},
    {89, slideReceive, slideReceive, readFirstWord<Slide>, writeFirstWord<Slide>, slideCreate,
     stopTimer<Slide>, 88},
    {90, envReceive, envSetValue, nullptr, nullptr, envCreate, stopTimer<Env>, 112},
    {91, pressReceive, pressReceive, pressRead, nullptr, pressCreate, stopTimer<Press>, 112},
    {92, peakReceive, peakReceive, nullptr, nullptr, peakCreate, stopTimer<Peak>, 88},
    {95, fadeReceive, fadeSetValue, nullptr, nullptr, fadeCreate, stopTimer<Fade>, 88},
};

}  // namespace

TorsaCore_Node_Family node_timedTypes() {
  return {kTypes, sizeof kTypes / sizeof kTypes[0]};
}
