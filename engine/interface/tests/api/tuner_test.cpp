// The tuner: pitch to note and deviation, its value slots and its entries.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/interface/meters/tuner.h"
#include "engine/runtime/dsp/dsp_access.h"
#include "meter_rig.h"

using namespace meterrig;

namespace {

struct PitchCase {
  const char* what;
  bool useOffsets;
  int32_t string;  // whose offset is set, -1 none
  int32_t cents;
  float pitch;
  int32_t note;
  int32_t deviation;
};

const PitchCase kPitches[] = {
    {"a quarter tone above 40", false, -1, 0, 40.25f, 40, 250},
    {"half way rounds up", false, -1, 0, 40.5f, 41, -500},
    {"string 1's offset takes 25 cents", true, 1, 25, 45.25f, 45, 0},
    {"an offset outside the string's range stays", true, 1, 25, 40.25f, 40, 250},
    {"string 4's range starts at 57", true, 4, -25, 57.0f, 57, 250},
    {"67.0 lies in no string's range", true, 5, 25, 67.0f, 67, 0},
    {"66.75 lies in string 5's", true, 5, 25, 66.75f, 67, -500},
    {"offsets unused", false, 1, 25, 45.25f, 45, 250},
};

TorsaCore_Tuner freshTuner() {
  TorsaCore_Tuner t{};
  t.note = TORSACORE_TUNER_NO_NOTE;
  tuner_initFlagSlot(&t.slots[TORSACORE_TUNER_SLOT_USE_OFFSETS]);
  for (int32_t s = 0; s < TORSACORE_TUNER_STRINGS; ++s) tuner_initStringSlot(&t.slots[3 + s], s + 1);
  return t;
}

TEST(TunerPitch, MapsPitchesToNotesAndDeviations) {
  for (const PitchCase& c : kPitches) {
    TorsaCore_Tuner t = freshTuner();
    value_setBool(&t.slots[TORSACORE_TUNER_SLOT_USE_OFFSETS].current, c.useOffsets);
    if (c.string >= 0) value_setInt(&t.slots[3 + c.string].current, c.cents);
    TorsaCore_Value v{};
    v.kind = TORSACORE_VALUE_KIND_FLOAT;
    v.f = c.pitch;
    EXPECT_TRUE(tuner_noteFromPitch(&v, &t)) << c.what;
    EXPECT_EQ(t.note, c.note) << c.what;
    EXPECT_EQ(t.deviation, c.deviation) << c.what;
    // The same pitch again is no change.
    EXPECT_FALSE(tuner_noteFromPitch(&v, &t)) << c.what;
  }
}

struct Counted {
  int32_t calls = 0;
};

TEST(TunerPitch, NoPitchIsReportedOnce) {
  TorsaCore_Tuner t = freshTuner();
  ASSERT_EQ(os_mutexInit(&t.lock), TORSACORE_OK);
  Counted counted;
  t.onNote = [](void* c) { ++static_cast<Counted*>(c)->calls; };
  t.context = &counted;
  tuner_takePitch(&t, -1.0f);  // no note before: nothing to report
  EXPECT_EQ(counted.calls, 0);
  tuner_takePitch(&t, 52.0f);
  EXPECT_EQ(counted.calls, 1);
  tuner_takePitch(&t, -1.0f);
  EXPECT_EQ(counted.calls, 2);
  EXPECT_EQ(t.note, TORSACORE_TUNER_NO_NOTE);
  EXPECT_EQ(t.deviation, 0);
  tuner_takePitch(&t, -3.0f);
  EXPECT_EQ(counted.calls, 2);
  int32_t note = 0, deviation = 1;
  EXPECT_EQ(tuner_sample(&t, &note, &deviation), TORSACORE_OK);
  EXPECT_EQ(note, 128);
  EXPECT_EQ(deviation, 0);
  os_mutexDestroy(&t.lock);
}

TEST(TunerSlots, StringOffsetsAreRangeChecked) {
  TorsaCore_Tuner t = freshTuner();
  ASSERT_EQ(os_mutexInit(&t.lock), TORSACORE_OK);
  EXPECT_EQ(tuner_setStringOffset(&t, 5, -7), TORSACORE_OK);
  EXPECT_EQ(tuner_setStringOffset(&t, 6, 9), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(tuner_resetStringOffset(&t, 6), TORSACORE_E_NOT_FOUND);
  for (int32_t s = 0; s < TORSACORE_TUNER_STRINGS; ++s) {
    TorsaCore_Param_Value v;
    ASSERT_EQ(tuner_getSlotValue(&t, 3 + s, &v), TORSACORE_OK);
    EXPECT_EQ(v.type, 2);
    EXPECT_EQ(v.value.i, s == 5 ? -7 : 0) << s;
    EXPECT_EQ(t.slots[3 + s].handle, s + 1);
    EXPECT_EQ(t.slots[3 + s].minimum.value.i, -25);
    EXPECT_EQ(t.slots[3 + s].maximum.value.i, 25);
  }
  EXPECT_EQ(tuner_resetStringOffset(&t, 5), TORSACORE_OK);
  EXPECT_EQ(t.slots[8].current.value.i, 0);
  // Slots past the node slots write nothing and answer 0.
  TorsaCore_Param_Value v;
  value_setBool(&v, true);
  EXPECT_EQ(tuner_setSlotValue(&t, TORSACORE_TUNER_SLOT_USE_OFFSETS, &v), TORSACORE_OK);
  EXPECT_EQ(tuner_setSlotValue(&t, 9, &v), TORSACORE_E_BAD_ARG);
  os_mutexDestroy(&t.lock);
}

using TunerEntries = MeterFixture;

// A program without a tuner node: the tuner stays unbound, its stored
// values still work, and what must reach a node answers -4.
TEST_F(TunerEntries, WorkWithoutATunerNode) {
  Source bare(false);
  int32_t index = -1;
  ASSERT_EQ(yq_create(&bare.source, &index), TORSACORE_OK);
  TorsaCore_Change_Listener listener{};
  for (auto& c : listener.callbacks) c = record;
  ASSERT_EQ(yq_setChangeListener(index, &listener), TORSACORE_OK);
  TorsaCore_Instance* instance = inst_at(index);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->tuner.node, nullptr);
  EXPECT_EQ(yq_setTunerStringOffset(index, 6, 10), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(heard.count(TORSACORE_EV_STRING_OFFSET), 0u);
  EXPECT_EQ(yq_setTunerStringOffset(index, 2, -12), TORSACORE_OK);
  int32_t cents = 0;
  EXPECT_EQ(yq_getTunerStringOffset(index, 2, &cents), TORSACORE_OK);
  EXPECT_EQ(cents, -12);
  EXPECT_EQ(yq_getTunerStringOffset(index, 9, &cents), TORSACORE_OK);
  EXPECT_EQ(cents, 0);
  EXPECT_EQ(yq_resetTunerStringOffset(index, 2), TORSACORE_OK);
  std::vector<TorsaCore_Change_Event> set = heard.of(TORSACORE_EV_STRING_OFFSET);
  std::vector<TorsaCore_Change_Event> reset = heard.of(TORSACORE_EV_STRING_OFFSET_RESET);
  ASSERT_EQ(set.size(), 1u);
  ASSERT_EQ(reset.size(), 1u);
  EXPECT_EQ(set[0].category, 11);
  EXPECT_EQ(i32At(set[0], 0), 2);
  EXPECT_EQ(i32At(set[0], 4), -12);
  EXPECT_EQ(i32At(reset[0], 4), 0);
  EXPECT_EQ(yq_setTunerOffset(index, 1), TORSACORE_OK);
  uint8_t flag = 0;
  EXPECT_EQ(yq_getTunerOffset(index, &flag), TORSACORE_OK);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(heard.count(TORSACORE_EV_TUNER_OFFSET), 1u);
  EXPECT_EQ(yq_setTuner(index, 1, nullptr), TORSACORE_E_NOT_READY);
  EXPECT_EQ(heard.count(TORSACORE_EV_TUNER_SWITCHED), 0u);
  EXPECT_EQ(yq_setTunerReferenceFrequency(index, 442.0f), TORSACORE_E_NOT_READY);
  float hz = 0.0f;
  EXPECT_EQ(yq_getTunerReferenceFrequency(index, &hz), TORSACORE_OK);
  EXPECT_EQ(hz, 442.0f);  // stored although the write failed
  EXPECT_EQ(heard.count(TORSACORE_EV_REFERENCE_SET), 0u);
  int32_t note = 0, deviation = 0;
  EXPECT_EQ(yq_sampleTuner(index, &note, &deviation), TORSACORE_OK);
  EXPECT_EQ(note, 128);
  EXPECT_EQ(yq_sampleTuner(index, nullptr, &deviation), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_sampleTuner(index + 1, &note, &deviation), TORSACORE_E_NOT_CREATED);
  EXPECT_EQ(yq_release(index), TORSACORE_OK);
}

// Aims the tuner's node slots at the DSP node's first parameters, so that
// writes reach a bound node the way they would reach the tuner node.
void aimAtDspNode(TorsaCore_Instance* instance) {
  TorsaCore_Tuner* t = &instance->tuner;
  TorsaCore_Program_Record* dspNode = instance->flow.data->dsps[0].node;
  TorsaCore_Param_Entry entry;
  ASSERT_EQ(dspctx_readParamEntry(instance->dsp, dspNode, &entry, 0), TORSACORE_OK);
  t->root = dspNode;
  t->node = dspNode;
  TorsaCore_Tuner_Slot& on = t->slots[TORSACORE_TUNER_SLOT_ON];
  on.id = TORSACORE_TUNER_PARAM_ON;
  on.handle = entry.inletId;
  value_setBool(&on.current, false);
  TorsaCore_Tuner_Slot& reference = t->slots[TORSACORE_TUNER_SLOT_REFERENCE];
  reference.id = TORSACORE_TUNER_PARAM_REFERENCE;
  reference.handle = entry.inletId;
  value_setFloat(&reference.defaultValue, 440.0f);
  value_setFloat(&reference.current, 440.0f);
}

TEST_F(TunerEntries, ReportTheirChanges) {
  aimAtDspNode(instance);
  int32_t noteCalls = 0;
  static int32_t* s_noteCalls = nullptr;
  s_noteCalls = &noteCalls;
  TorsaCore_Change_Callback direct = [](const TorsaCore_Change_Event*) -> int32_t {
    ++*s_noteCalls;
    return 0;
  };
  EXPECT_EQ(yq_setTuner(index, 1, direct), TORSACORE_OK);
  std::vector<TorsaCore_Change_Event> switched = heard.of(TORSACORE_EV_TUNER_SWITCHED);
  ASSERT_EQ(switched.size(), 1u);
  EXPECT_EQ(switched[0].category, 10);
  EXPECT_EQ(switched[0].payload[0], 1);
  // A note reaches both the direct callback and the listener.
  tuner_takePitch(&instance->tuner, 40.25f);
  EXPECT_EQ(noteCalls, 1);
  std::vector<TorsaCore_Change_Event> notes = heard.of(TORSACORE_EV_TUNER_NOTE);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(i32At(notes[0], 0), 40);
  EXPECT_EQ(i32At(notes[0], 4), 250);
  // Switching on again with no callback clears the direct one.
  EXPECT_EQ(yq_setTuner(index, 1, nullptr), TORSACORE_OK);
  EXPECT_EQ(heard.count(TORSACORE_EV_TUNER_SWITCHED), 2u);
  tuner_takePitch(&instance->tuner, 41.0f);
  EXPECT_EQ(noteCalls, 1);
  EXPECT_EQ(heard.count(TORSACORE_EV_TUNER_NOTE), 2u);

  EXPECT_EQ(yq_setTunerReferenceFrequency(index, 442.0f), TORSACORE_OK);
  std::vector<TorsaCore_Change_Event> set = heard.of(TORSACORE_EV_REFERENCE_SET);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(f32At(set[0].payload), 442.0f);
  EXPECT_EQ(yq_resetTunerReferenceFrequency(index), TORSACORE_OK);
  std::vector<TorsaCore_Change_Event> reset = heard.of(TORSACORE_EV_REFERENCE_RESET);
  ASSERT_EQ(reset.size(), 1u);
  EXPECT_EQ(reset[0].category, 11);
  EXPECT_EQ(f32At(reset[0].payload), 440.0f);
  float hz = 0.0f;
  EXPECT_EQ(yq_getTunerReferenceFrequency(index, &hz), TORSACORE_OK);
  EXPECT_EQ(hz, 440.0f);
}

}  // namespace

namespace {

// The pitch arrives the way the tuner node's output would: a value the
// program posts, delivered by the message thread to the tuner's listener.
TEST_F(TunerEntries, PostedPitchesAreReportedAsNotes) {
  TorsaCore_Tuner* t = &instance->tuner;
  TorsaCore_Program_Record* node = inputNode(0);
  lock();
  t->pitch = TorsaCore_Subscribed_Value{node, kLevelValueIndex, {}};
  t->pitch.value.kind = TORSACORE_VALUE_KIND_FLOAT;
  ASSERT_EQ(res_addValueListener(instance->dsp, &t->pitchListener, &t->pitch, tuner_onPitch, t), TORSACORE_OK);
  t->subscribed = 1;
  unlock();
  ASSERT_EQ(postValue(instance, node, kLevelValueIndex, 45.25f), TORSACORE_OK);
  ASSERT_TRUE(heard.waitFor(TORSACORE_EV_TUNER_NOTE, 1));
  ASSERT_EQ(postValue(instance, node, kLevelValueIndex, -1.0f), TORSACORE_OK);
  ASSERT_TRUE(heard.waitFor(TORSACORE_EV_TUNER_NOTE, 2));
  std::vector<TorsaCore_Change_Event> notes = heard.of(TORSACORE_EV_TUNER_NOTE);
  EXPECT_EQ(i32At(notes[0], 0), 45);
  EXPECT_EQ(i32At(notes[0], 4), 250);
  EXPECT_EQ(i32At(notes[1], 0), 128);
  EXPECT_EQ(i32At(notes[1], 4), 0);
  int32_t note = 0, deviation = 1;
  EXPECT_EQ(yq_sampleTuner(index, &note, &deviation), TORSACORE_OK);
  EXPECT_EQ(note, 128);
  EXPECT_EQ(deviation, 0);
}

}  // namespace

namespace {

using Pair = std::pair<int32_t, int32_t>;

// Renders `blocks` renders of 10 ms of a tone (silence for 0 Hz) through the
// instance, lets the message thread deliver what they produced, and samples
// the tuner. A steady tone fills the tuner's analysis ring in about 26
// renders, so the last of 80 renders' analyses are the tone's own.
Pair renderTone(TorsaCore_Instance* instance, int32_t index, double hz, int32_t blocks = 80) {
  constexpr int32_t kFrames = 480;
  std::vector<float> in(kFrames), left(kFrames), right(kFrames);
  const float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {left.data(), right.data()};
  double phase = 0.0;
  for (int32_t block = 0; block < blocks; ++block) {
    for (float& x : in) {
      x = hz > 0.0 ? static_cast<float>(0.5 * std::sin(phase)) : 0.0f;
      phase = std::fmod(phase + 2.0 * M_PI * hz / 48000.0, 2.0 * M_PI);
    }
    EXPECT_EQ(yq_render(index, ins, outs, kFrames, 1), TORSACORE_OK);
  }
  waitDelivered(instance);
  int32_t note = TORSACORE_TUNER_NO_NOTE, deviation = 0;
  EXPECT_EQ(yq_sampleTuner(index, &note, &deviation), TORSACORE_OK);
  return {note, deviation};
}

// A tone rendered through an instance reaches the tuner node's block, whose
// pitch comes back through the node's program as the subscribed output and
// is reported as a note.
TEST_F(TunerEntries, NameTheNoteOfARenderedTone) {
  ASSERT_NE(instance->tuner.node, nullptr);
  EXPECT_EQ(instance->tuner.slots[TORSACORE_TUNER_SLOT_REFERENCE].defaultValue.value.f, 440.0f);
  ASSERT_EQ(yq_setTuner(index, 1, nullptr), TORSACORE_OK);
  struct {
    double hz, reference;
  } const cases[] = {
      {82.4069, 440.0},   // E2
      {110.0, 440.0},     // A2
      {111.9228, 440.0},  // A2 30 cents sharp
      {196.0, 440.0},     // G3
      {442.0, 442.0},     // A4 against its own reference
      {440.0, 445.0},     // A4 against a sharp reference: flat
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz, reference " << c.reference);
    ASSERT_EQ(yq_setTunerReferenceFrequency(index, static_cast<float>(c.reference)), TORSACORE_OK);
    const double pitch = 12.0 * std::log2(c.hz / c.reference) + 69.0;
    const int32_t want = static_cast<int32_t>(pitch + 0.5);
    auto [note, deviation] = renderTone(instance, index, c.hz);
    EXPECT_EQ(note, want);
    EXPECT_NEAR(deviation, (pitch - want) * 1000.0, 50.0);
  }
  // Silence: no note, reported.
  size_t before = heard.count(TORSACORE_EV_TUNER_NOTE);
  auto [note, deviation] = renderTone(instance, index, 0.0);
  EXPECT_EQ(note, TORSACORE_TUNER_NO_NOTE);
  EXPECT_EQ(deviation, 0);
  EXPECT_GT(heard.count(TORSACORE_EV_TUNER_NOTE), before);
  std::vector<TorsaCore_Change_Event> notes = heard.of(TORSACORE_EV_TUNER_NOTE);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(i32At(notes.back(), 0), TORSACORE_TUNER_NO_NOTE);
  // Switched off, a tone names nothing.
  ASSERT_EQ(yq_setTuner(index, 0, nullptr), TORSACORE_OK);
  std::tie(note, deviation) = renderTone(instance, index, 110.0);
  EXPECT_EQ(note, TORSACORE_TUNER_NO_NOTE);
}

}  // namespace
