// Timer-driven node types on a real timer list, stepped one 10 ms tick at a
// time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/runtime/tests/node_rig.h"
#include "engine/runtime/nodes/timer_list.h"

namespace {

using namespace noderig;

struct Clock {
  TorsaCore_Timer_List list{};
  uint32_t now = 0;
  Clock() { etimer_listInit(&list); }
  ~Clock() { etimer_listDestroy(&list); }
  // Takes an absolute time in milliseconds, not a step; ticks() adds the step to now.
  void advanceTo(uint32_t ms) {
    now = ms;
    etimer_listAdvance(&list, TorsaCore_Time{0, ms});
  }
  void ticks(uint32_t n, uint32_t tick = 10) {
    // Advances once per tick instead of in one jump, because a timer fires at most once per
    // advance, however late it is.
    for (uint32_t k = 0; k < n; ++k) advanceTo(now + tick);
  }
};

struct TimedRig : Rig {
  Clock clock;
  // The list must be in place before create, which is when a timed type can start its timer.
  TimedRig() { env.timers = &clock.list; }
  ~TimedRig() {
    // This body runs before the clock member is destroyed, so the node lets go of its timer while
    // the list still exists.
    if (node.destroy != nullptr) node.destroy(&node);
  }
  // Ticks until the last value on outlet 0 satisfies pred; -> ticks taken,
  // or -1 after limit ticks.
  template <typename Pred>
  int32_t ticksUntil(Pred pred, int32_t limit = 1000) {
    for (int32_t n = 1; n <= limit; ++n) {
      clock.ticks(1);
      // Looks at the last value since take(), even if this tick sent none, so an older value can
      // already satisfy pred.
      if (!rec.got.empty() && pred(lastF(0))) return n;
    }
    return -1;
  }
};

TEST(NodeTimed, EnvelopeStagesTakeTheirTimes) {
  TimedRig env;
  ASSERT_EQ(env.create(90), 112);
  env.clock.ticks(3);
  EXPECT_EQ(env.lastF(), 0.0f) << "released and idle";
  env.take();
  EXPECT_EQ(env.sendF(0, 1.0f), 0);
  EXPECT_EQ(env.count(), 0u) << "receives send nothing";
  env.clock.ticks(1);
  EXPECT_NEAR(env.lastF(), 0.1f, 1e-6) << "linear attack, 0.1 per tick";
  int32_t attack = env.ticksUntil([](float v) { return v >= 1.0f; });
  // One tick has passed before the count starts, hence the + 1: ten steps of 0.1 reach 1.
  EXPECT_NEAR(attack + 1, 10, 1);
  int32_t decay = env.ticksUntil([](float v) { return v <= 0.50119f; });
  EXPECT_NEAR(decay, 10, 1);
  // The sustain level is 10^(-6/20) = 0.501187, which is -6 dB. The threshold above lies slightly
  // higher, so rounding cannot keep the loop running.
  EXPECT_NEAR(env.lastF(), 0.501187f, 1e-5);
  env.clock.ticks(20);
  EXPECT_NEAR(env.lastF(), 0.501187f, 1e-5) << "sustain holds";
  env.sendF(0, 0.0f);
  int32_t release = env.ticksUntil([](float v) { return v <= 0.0f; });
  EXPECT_NEAR(release, 11, 2) << "one tick to leave sustain, then the release time";
  env.clock.ticks(3);
  EXPECT_EQ(env.lastF(), 0.0f);
}

TEST(NodeTimed, EnvelopeExponentialAttackReachesOneOnTime) {
  struct Row {
    float attackMs;
    int32_t ticks;
  };
  for (Row row : {Row{100, 10}, Row{250, 25}, Row{40, 4}}) {
    TimedRig env;
    // The second word is the attack in milliseconds: 250 ms at 10 ms per tick gives 25 ticks. The
    // last word is the integer 1, not a float.
    ASSERT_EQ(env.create(90, {fw(0), fw(row.attackMs), fw(100), fw(-6), fw(100), 1}), 112);
    env.sendF(0, 1.0f);
    int32_t n = env.ticksUntil([](float v) { return v >= 1.0f; });
    EXPECT_NEAR(n, row.ticks, 1) << row.attackMs;
  }
  TimedRig bad;
  // Nine arguments are more than the type accepts.
  EXPECT_EQ(bad.create(90, {0, 0, 0, 0, 0, 0, 0, 0, 0}), -1);
  TimedRig zero;
  ASSERT_EQ(zero.create(90, {fw(0), fw(0)}), 112);
  zero.sendF(0, 1.0f);
  zero.clock.ticks(1);
  EXPECT_EQ(zero.lastF(), 1.0f) << "a zero attack is over in one tick";
  EXPECT_EQ(zero.sendF(8, 1.0f), -1);
}

TEST(NodeTimed, FadeSequencer) {
  TimedRig fade;
  // 500 ms at 10 ms per tick gives the 50 ticks expected for both directions below.
  ASSERT_EQ(fade.create(95, {fw(500)}), 0);
  fade.clock.ticks(5);
  EXPECT_EQ(fade.count(), 0u);
  fade.sendI(0, 0);  // fade out
  fade.clock.ticks(1);
  // A fade out sends word 1 on outlet 2 when it starts and word 0 on outlet 0 when it ends. A fade
  // in sends word 1 on outlet 0 at the start and word 1 on outlet 1 at the end.
  EXPECT_EQ(fade.take(), (std::vector<Message>{{2, 1}}));
  int32_t n = 0;
  // take() has just emptied the log, so the loop ends at the next message; 200 ticks bound it if
  // none comes.
  while (fade.count() == 0 && n < 200) {
    fade.clock.ticks(1);
    ++n;
  }
  EXPECT_NEAR(n, 50, 1);
  EXPECT_EQ(fade.take(), (std::vector<Message>{{0, 0}}));
  fade.clock.ticks(10);
  EXPECT_EQ(fade.count(), 0u) << "faded out stays quiet";
  fade.sendI(0, 1);  // fade in
  fade.clock.ticks(1);
  EXPECT_EQ(fade.take(), (std::vector<Message>{{0, 1}}));
  n = 0;
  while (fade.count() == 0 && n < 200) {
    fade.clock.ticks(1);
    ++n;
  }
  EXPECT_NEAR(n, 50, 1);
  EXPECT_EQ(fade.take(), (std::vector<Message>{{1, 1}}));
  fade.clock.ticks(10);
  EXPECT_EQ(fade.count(), 0u);

  TimedRig tooShort;
  EXPECT_EQ(tooShort.create(95, {fw(5)}), -1) << "a fade shorter than a tick";
  TimedRig dflt;
  EXPECT_EQ(dflt.create(95), 0);
  EXPECT_EQ(dflt.setF(0, 9.0f), -1);
  EXPECT_EQ(dflt.setF(0, 100.0f), 0);
  EXPECT_EQ(dflt.sendI(1, 0), -1);
}

TEST(NodeTimed, PressClassifier) {
  // Mode 1: a single press is confirmed 51 ticks after it.
  {
    TimedRig p;
    ASSERT_EQ(p.create(91, {1, 2, 3}), 0);
    // Inlet 1 selects the mode. On inlet 0 the press and the release both arrive as 1, so only
    // their order tells them apart.
    p.sendI(1, 1);
    p.sendI(0, 1);  // press
    p.clock.ticks(3);
    p.sendI(0, 1);  // release
    // Starts at 3 for the ticks already spent between press and release.
    int32_t n = 3;
    while (p.count() == 0 && n < 300) {
      p.clock.ticks(1);
      ++n;
    }
    EXPECT_NEAR(n, 52, 1);
    EXPECT_EQ(p.on(0), std::vector<uint32_t>{13u});
  }
  // Mode 1: press, release, press again within 49 ticks: a double press.
  {
    TimedRig p;
    p.create(91);
    p.sendI(1, 1);
    p.sendI(0, 1);
    p.clock.ticks(2);
    p.sendI(0, 1);
    p.clock.ticks(30);
    p.sendI(0, 1);
    p.clock.ticks(1);
    // The second press comes 32 ticks after the first, inside the window. It is reported as word 0
    // on the next tick, where the single press gave 13.
    EXPECT_EQ(p.on(0), std::vector<uint32_t>{0u});
  }
  // Holding 1.5 s reports a hold; modes 0 and 4 report the press itself.
  {
    TimedRig p;
    p.create(91);
    p.sendI(1, 0);
    p.sendI(0, 1);
    p.clock.ticks(1);
    EXPECT_EQ(p.on(0), std::vector<uint32_t>{2u});
    p.take();
    int32_t n = 1;
    while (p.count() == 0 && n < 300) {
      p.clock.ticks(1);
      ++n;
    }
    // The button is never released. 1.5 s is 150 ticks, counted from the one already taken, and
    // the hold is reported as 14.
    EXPECT_NEAR(n, 151, 1);
    EXPECT_EQ(p.on(0), std::vector<uint32_t>{14u});
  }
  {
    TimedRig p;
    p.create(91);  // mode 4 by default
    p.sendI(0, 1);
    p.clock.ticks(1);
    EXPECT_EQ(p.on(0), std::vector<uint32_t>{3u});
    uint32_t out[128];
    EXPECT_EQ(node_readState(&p.node, 0, out), TORSACORE_E_NOT_READY);
    // The type does have a read callback, which yields no words. node_readState refuses above
    // because it also wants a write callback.
    EXPECT_EQ(p.node.readState(&p.node, 0, out, 128), 0);
    EXPECT_EQ(p.sendI(2, 0), -1);
  }
}

TEST(NodeTimed, OscillatorsRampAndBounce) {
  // Sawtooth at 25 Hz over 0..1: a step of 0.25 per tick, wrapping.
  TimedRig saw;
  ASSERT_EQ(saw.create(23, {fw(25), fw(0), fw(1)}), 88);
  saw.clock.ticks(7);
  std::vector<float> got;
  for (uint32_t w : saw.on(0)) got.push_back(wf(w));
  // The step is 25 Hz * 0.01 s * range 1 = 0.25. The wave starts in the middle at 0.5, so the
  // first value is 0.75; after 1.0, the sum 1.25 wraps to 0.25, and 0 itself is never sent.
  const float wantSaw[] = {0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.25f};
  ASSERT_EQ(got.size(), 7u);
  for (size_t k = 0; k < 7; ++k) EXPECT_NEAR(got[k], wantSaw[k], 1e-5) << k;

  // Triangle at 12.5 Hz: step doubled to 0.25, bouncing between the ends.
  TimedRig tri;
  ASSERT_EQ(tri.create(22, {fw(12.5f), fw(0), fw(1)}), 88);
  tri.clock.ticks(8);
  got.clear();
  for (uint32_t w : tri.on(0)) got.push_back(wf(w));
  // A triangle crosses its range twice per period, so the step is 2 * 12.5 * 0.01 = 0.25.
  const float wantTri[] = {0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f};
  for (size_t k = 0; k < 8; ++k) EXPECT_NEAR(got[k], wantTri[k], 1e-5) << k;

  // Rates outside 0..100 Hz at a 10 ms tick are refused.
  EXPECT_EQ(tri.sendF(0, 101.0f), -1);
  EXPECT_EQ(tri.sendF(0, -1.0f), -1);
  // 100 Hz is one whole period per 10 ms tick and still allowed; the limit is inclusive.
  EXPECT_EQ(tri.sendF(0, 100.0f), 0);
  TimedRig fast;
  EXPECT_EQ(fast.create(23, {fw(200)}), -1);
  TimedRig many;
  EXPECT_EQ(many.create(23, {0, 0, 0, 0}), -1);

  // A new range keeps the rate: 10 Hz over 0..2 steps by 0.2.
  TimedRig ranged;
  ranged.create(23, {fw(10), fw(0), fw(1)});
  // The step grows to 10 * 0.01 * 2 = 0.2. The first value, 1.2, shows that the wave goes on from
  // 1.0, the middle of the new range.
  EXPECT_EQ(ranged.setF(2, 2.0f), 0);
  ranged.clock.ticks(2);
  got.clear();
  for (uint32_t w : ranged.on(0)) got.push_back(wf(w));
  EXPECT_NEAR(got[0], 1.2f, 1e-5);
  EXPECT_NEAR(got[1], 1.4f, 1e-5);
  uint32_t out[128];
  EXPECT_EQ(node_readState(&ranged.node, 0, out), 1);
  ranged.take();
  const uint32_t v = fw(0.25f);
  EXPECT_EQ(ranged.node.writeState(&ranged.node, 0, &v, 1), 0);
  // Writing the state back sends nothing by itself.
  EXPECT_EQ(ranged.count(), 0u);
}

TEST(NodeTimed, DecayMetronomeSmootherSlideAndPeak) {
  // Decay at 25 units/s: 0.25 per tick, the final 0 included, then silence.
  TimedRig decay;
  ASSERT_EQ(decay.create(26, {fw(25)}), 0);
  decay.clock.ticks(3);
  EXPECT_EQ(decay.count(), 0u);
  decay.sendI(0, 0);
  decay.clock.ticks(8);
  // Eight ticks give only five messages: the value falls from 1 in steps of 0.25, the 0 is sent
  // twice, and the last three ticks stay silent.
  EXPECT_EQ(decay.on(0), floats({0.75f, 0.5f, 0.25f, 0.0f, 0.0f}));
  TimedRig badDecay;
  EXPECT_EQ(badDecay.create(26, {fw(0)}), -1);

  // Metronome: its own period; a new period restarts it; 0 runs at 1 ms.
  TimedRig metro;
  ASSERT_EQ(metro.create(51, {30}), 0);
  metro.clock.ticks(9);  // 90 ms
  EXPECT_EQ(metro.count(), 3u);
  metro.take();
  // Period 0 becomes 1 ms, so five periods fit into the 5 ms advance below, yet only one message
  // comes.
  metro.sendI(0, 0);
  metro.clock.advanceTo(metro.clock.now + 5);
  EXPECT_EQ(metro.count(), 1u) << "due once per advance, however late";
  EXPECT_EQ(metro.setF(0, 1), -1);

  // Smoother: one-pole towards the target.
  TimedRig smooth;
  ASSERT_EQ(smooth.create(58, {fw(1.0f), fw(10.0f)}), 80);
  smooth.clock.ticks(2);
  // The coefficient is exp(-2 pi * f * T) with f = 10 Hz and T = 10 ms, about 0.533. From 0
  // towards 1 the outputs are 1 - c = 0.467 and then 1 - c * c = 0.715.
  float c = std::exp(-6.2831855f * 10.0f * 10.0f / 1000.0f);
  std::vector<uint32_t> s = smooth.on(0);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_NEAR(wf(s[0]), 1 - c, 1e-6);
  EXPECT_NEAR(wf(s[1]), (1 - c) + c * (1 - c), 1e-6);
  EXPECT_EQ(smooth.sendF(1, 200.0f), -1) << "at or above 2000 / tick Hz";
  TimedRig snap;
  ASSERT_EQ(snap.create(58, {fw(0.5f)}), 80);
  snap.clock.ticks(1);
  EXPECT_EQ(snap.lastF(), 0.5f) << "without a frequency there is no smoothing";

  // Slide: 0 -> 1 in 50 ms, 0.2 per tick, then held; limited to 0..1.
  TimedRig slide;
  ASSERT_EQ(slide.create(89, {fw(1.0f), fw(50.0f)}), 88);
  slide.clock.ticks(7);
  std::vector<uint32_t> sl = slide.on(0);
  ASSERT_EQ(sl.size(), 7u);
  EXPECT_NEAR(wf(sl[0]), 0.2f, 1e-6);
  EXPECT_NEAR(wf(sl[4]), 1.0f, 1e-6);
  EXPECT_EQ(wf(sl[6]), 1.0f);
  EXPECT_EQ(slide.sendF(1, 0.0f), -1) << "the time stays stored";
  // A result of -1 does not mean that the state is unchanged: the refused time 0 has replaced the
  // 50.
  EXPECT_EQ(wf(slide.state[2]), 0.0f);
  TimedRig badSlide;
  EXPECT_EQ(badSlide.create(89, {0, fw(5000)}), -1);

  // Peak per 30 ms interval.
  TimedRig peak;
  ASSERT_EQ(peak.create(92, {fw(0), fw(0.03f)}), 88);
  peak.sendF(0, -0.5f);
  peak.sendF(0, 0.25f);
  peak.clock.ticks(3);
  // The peak is taken on magnitudes: -0.5 beats 0.25 and is reported as 0.5. The interval was
  // given in seconds, 0.03 being three ticks.
  EXPECT_EQ(peak.on(0), floats({0.5f}));
  peak.sendF(1, 0.0f);  // never shorter than a tick
  peak.clock.ticks(2);
  // An interval of 0 acts as one tick, so two ticks add two messages to the one already logged.
  EXPECT_EQ(peak.count(), 3u);
}

TEST(NodeTimed, DestroyedNodesStopFiring) {
  for (int32_t type : {22, 23, 26, 51, 58, 89, 90, 91, 92, 95}) {
    TimedRig rig;
    ASSERT_GE(rig.create(type), 0) << type;
    rig.clock.ticks(2);
    rig.node.destroy(&rig.node);
    // Drops what the first two ticks sent, so that whatever is counted below came after destroy.
    rig.take();
    rig.clock.ticks(200);
    EXPECT_EQ(rig.count(), 0u) << type;
    // Keeps the TimedRig destructor from destroying the node a second time.
    rig.node.destroy = nullptr;
  }
}

TEST(NodeTimed, WithoutATimerListNothingFires) {
  // A plain Rig sets no timer list. Creating and destroying a timed node must succeed all the
  // same.
  Rig rig;
  ASSERT_EQ(rig.create(51, {10}), 0);
  EXPECT_EQ(rig.node.destroy(&rig.node), 0);
}

}  // namespace
