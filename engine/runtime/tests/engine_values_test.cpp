// Engine values by code and the impulse-response store.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/dsp/engine_values.h"
#include "engine/runtime/testing/test_engine.h"

namespace {

// A code-240 record: word count, slot, tap count, channel count, taps.
std::vector<uint32_t> irRecord(uint32_t slot, const std::vector<float>& taps, uint32_t channels = 1,
                               uint32_t words = UINT32_MAX) {
  // UINT32_MAX stands for "work the word count out" as taps times channels; any other value goes
  // in as given, which lets a test write a header that contradicts its taps. Slot 5 with three
  // taps and one channel gives 3, 5, 3, 1 and then the taps.
  std::vector<uint32_t> r = {words == UINT32_MAX ? static_cast<uint32_t>(taps.size()) * channels : words, slot,
                             static_cast<uint32_t>(taps.size()), channels};
  // Taps travel as their raw float bits, one word each. They are appended once whatever the
  // channel count says.
  for (float t : taps) {
    uint32_t w;
    std::memcpy(&w, &t, 4);
    r.push_back(w);
  }
  return r;
}

// Sets and gets values by code through the engine's own operation table, while v() exposes the
// context behind it, so a test can compare what a call returned with what was stored.
struct Values {
  TestEngine e;
  TorsaCore_Engine_Values* v() { return static_cast<TorsaCore_Engine_Values*>(e.engine->valueContext); }
  TorsaCore_Result set(int32_t code, const void* data) {
    return e.engine->valueOps->setByCode(e.engine->valueContext, code, data);
  }
  TorsaCore_Result get(int32_t code, void* out) { return e.engine->valueOps->getByCode(e.engine->valueContext, code, out); }
  // Slots lie end to end, 2048 floats each: slot 127 starts at 260096.
  const float* slot(uint32_t s) { return v()->store + s * 2048; }
};

TEST(EngineValues, CodesFifteenAndSixteenAreTheAudioRecordsWords) {
  Values t;
  const int32_t one = 1, seven = 7;
  EXPECT_EQ(t.set(15, &one), TORSACORE_OK);
  EXPECT_EQ(t.set(16, &seven), TORSACORE_OK);
  EXPECT_EQ(t.e.engine->audio.immediateParams, 1);
  EXPECT_EQ(t.e.engine->audio.engineValue16, 7);
  int32_t out = 0;
  // A successful get returns the number of bytes written, here 4, not TORSACORE_OK.
  EXPECT_EQ(t.get(15, &out), 4);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(t.get(16, &out), 4);
  EXPECT_EQ(out, 7);
  // Codes 132 and 240 can be set, as the tests below do, but not read back.
  EXPECT_EQ(t.get(132, &out), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(t.get(240, &out), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(t.set(99, &one), TORSACORE_E_BAD_ARG);
}

TEST(EngineValues, TempoIsStoredAndBroadcastAsEvent123) {
  Values t;
  const float bpm = 97.5f;
  EXPECT_EQ(t.set(132, &bpm), TORSACORE_OK);
  EXPECT_EQ(t.e.engine->program.tempo, 97.5f);
  TorsaCore_Graph* g = t.e.graph();
  ASSERT_EQ(graph_queuedEvents(g), 1u);
  // Looks at the event in place without taking it out, so it still fills one position in the ring
  // when the loop below counts from 1.
  const TorsaCore_Graph_Event& ev = g->ring[g->readIndex];
  EXPECT_EQ(ev.target, nullptr);
  EXPECT_EQ(ev.code, 123);
  EXPECT_EQ(ev.kind, 4);
  EXPECT_EQ(ev.value.f, 97.5f);
  // A full ring refuses the tempo's event.
  for (uint32_t i = 1; i < g->capacity; ++i) ASSERT_EQ(t.set(132, &bpm), TORSACORE_OK);
  // The first event and the capacity - 1 from the loop fill the ring, and nothing renders in
  // between to drain it.
  EXPECT_EQ(t.set(132, &bpm), TORSACORE_E_RING_FULL);
}

TEST(EngineValues, TheStoreIsPublishedToTheConvolutionType) {
  Values t;
  void* shared = nullptr;
  ASSERT_EQ(graph_getConvolutionShared(t.e.graph(), &shared), TORSACORE_OK);
  const auto* conv = static_cast<const TorsaCore_Conv_Shared*>(shared);
  // The pointers themselves must match: the convolution type reads the same memory that loading
  // writes, not a copy.
  EXPECT_EQ(conv->loadedFlags, t.v()->loaded);
  EXPECT_EQ(conv->store, t.v()->store);
  EXPECT_EQ(conv->slotCount, 128);
}

TEST(EngineValues, AResponseIsStoredReversedAtTheEndOfItsSlot) {
  Values t;
  const std::vector<uint32_t> rec = irRecord(5, {1.0f, 2.0f, 3.0f});
  ASSERT_EQ(t.set(240, rec.data()), TORSACORE_OK);
  const float* s = t.slot(5);
  // Tap i lands at index 2047 - i, so three taps take up 2045 to 2047 and the rest of the slot
  // must be zero.
  for (int i = 0; i < 2045; ++i) ASSERT_EQ(s[i], 0.0f);
  EXPECT_EQ(s[2045], 3.0f);
  EXPECT_EQ(s[2046], 2.0f);
  EXPECT_EQ(s[2047], 1.0f);
  EXPECT_EQ(t.v()->loaded[5], 1);

  // The largest response in the last slot: it fills the slot exactly, with tap 2047 at index 0.
  std::vector<float> full(2048);
  for (int i = 0; i < 2048; ++i) full[i] = static_cast<float>(i + 1);
  ASSERT_EQ(dspval_loadImpulse(t.v(), 127, full.data(), 2048), TORSACORE_OK);
  EXPECT_EQ(t.slot(127)[0], 2048.0f);
  EXPECT_EQ(t.slot(127)[2047], 1.0f);

  ASSERT_EQ(dspval_loadImpulse(t.v(), 5, nullptr, 0), TORSACORE_OK);  // zero taps: cleared, still loaded
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(t.slot(5)[i], 0.0f);
  EXPECT_EQ(t.v()->loaded[5], 1);

  // Code 241 takes just a slot number. Unlike a load of zero taps, it also resets the loaded flag.
  const uint32_t slot = 127;
  ASSERT_EQ(t.set(241, &slot), TORSACORE_OK);
  EXPECT_EQ(t.v()->loaded[127], 0);
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(t.slot(127)[i], 0.0f);
}

TEST(EngineValues, OutOfRangeRecordsAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    std::vector<uint32_t> record;
  };
  // One tap more than a slot holds.
  std::vector<float> tooMany(2049, 1.0f);
  const Case cases[] = {
      {"slot 128", irRecord(128, {1.0f})},
      {"negative slot", irRecord(static_cast<uint32_t>(-1), {1.0f})},
      {"2049 taps", irRecord(3, tooMany)},
      {"negative tap count", [] {
         std::vector<uint32_t> r = irRecord(3, {1.0f});
         // Index 2 is the tap count; the word count stays at 1.
         r[2] = static_cast<uint32_t>(-2);
         return r;
       }()},
      {"fewer words than taps", irRecord(3, {1.0f, 2.0f}, 1, 1)},
      {"fewer words than taps times channels", irRecord(3, {1.0f, 2.0f}, 2, 3)},
      {"no channels", irRecord(3, {1.0f}, 0, 5)},
  };
  // Each record breaks a limit of its own. Two taps in two channels need 4 words but the record
  // claims 3, while the one without channels claims 5, more than enough, so the word count cannot
  // be what refuses it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Values t;
    // A marker in slot 3, the slot most of the records name. A load that cleared or wrote the slot
    // before checking the record would lose the 9.
    ASSERT_EQ(dspval_loadImpulse(t.v(), 3, std::vector<float>{9.0f}.data(), 1), TORSACORE_OK);
    EXPECT_EQ(t.set(240, c.record.data()), TORSACORE_E_RANGE);
    EXPECT_EQ(t.slot(3)[2047], 9.0f);
    EXPECT_EQ(t.v()->loaded[3], 1);
  }
  Values t;
  const uint32_t bad[] = {128, static_cast<uint32_t>(-5)};
  for (uint32_t s : bad) EXPECT_EQ(t.set(241, &s), TORSACORE_E_RANGE);
  EXPECT_EQ(dspval_clearImpulse(t.v(), 128), TORSACORE_E_RANGE);
  // Having no taps to copy does not excuse a bad slot; the range is checked all the same.
  EXPECT_EQ(dspval_loadImpulse(t.v(), 128, nullptr, 0), TORSACORE_E_RANGE);
  // Slot 127 is the last valid one, and clearing it succeeds although nothing was loaded there.
  EXPECT_EQ(dspval_clearImpulse(t.v(), 127), TORSACORE_OK);
}

TEST(EngineValues, ALoadedResponseReachesTheConvolutionBlock) {
  Values t;
  iw::graph_image::Writer w;
  w.root.channels = 2;
  iw::graph_image::Port in;
  in.type = TEST_BLOCK_INPUT;
  in.outputCount = 1;
  iw::graph_image::Port conv;
  conv.type = TEST_BLOCK_CONVOLUTION;
  conv.inputCount = 1;
  conv.outputCount = 1;
  // The output block's firstInput is 1 as well, which is what connects the convolution to it.
  conv.firstOutput = 1;
  iw::graph_image::Port out;
  out.type = TEST_BLOCK_OUTPUT;
  out.inputCount = 1;
  out.firstInput = 1;
  w.root.ports = {in, conv, out};
  ASSERT_EQ(t.e.build(w), TORSACORE_OK);
  const float quarter = 0.25f;
  ASSERT_EQ(dspval_loadImpulse(t.v(), 0, &quarter, 1), TORSACORE_OK);
  std::vector<float> x(32, 1.0f), y(32, 0.0f);
  t.e.render(x.data(), y.data(), 32);
  // The input is a constant 1.0, so a single tap of 0.25 must give 0.25 here. The test picks no
  // slot for the block, which reads slot 0.
  EXPECT_EQ(y[16], 0.25f);
}

}  // namespace
