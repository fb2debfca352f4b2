/*
 * Writes flows to preset images, loads them back, and checks the bytes, the instance and the
 * events. Positions count 20 to a DSP, and the records of a DSP image follow that order: 0 and 9
 * are the input and output of path A, 10 and 19 those of path B, with slots between. An image
 * starts with a topology word, then 20 records of 458 bytes, which makes 9164; a preset holds two
 * such images and then the tempo. The later tests go below the entries and apply single records to
 * the flow.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cabinet_world.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/flow/flow_preset_image.h"
#include "engine/interface/flow/flow_preset_records.h"
#include "engine/interface/images/preset_image.h"
#include "engine/runtime/os/os_sleep.h"

namespace {

std::vector<std::vector<uint8_t>> g_events;
// Each event overwrites this, so after a call it holds the answer given during the last event.
int32_t g_inside = 0;  // what an entry called from the listener answered
int32_t g_listening = -1;

// Calls an entry from inside the callback on purpose, to find out whether the instance is still
// held busy while it reports.
int32_t keep(const TorsaCore_Change_Event* event) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(event);
  g_events.emplace_back(b, b + TORSACORE_EVENT_BYTES);
  TorsaCore_Model_Ref ref{};
  g_inside = yq_getModel(g_listening, 1, &ref);
  return 0;
}

void noSettle() {}

// Type 3 goes with the float member. Elsewhere in these tests 1 goes with the bool member and 2
// with the integer.
TorsaCore_Param_Value f(float x) {
  TorsaCore_Param_Value v{};
  v.type = 3;
  v.value.f = x;
  return v;
}

struct Presets : cabworld::Fixture {
  void SetUp() override {
    // The hook is set before the base fixture starts and removed after it has finished, so
    // creating and closing the instance also run with it.
    os_setSettleSleepHook(noSettle);
    Fixture::SetUp();
    g_events.clear();
    g_inside = 0;
    listen(index);
  }
  void TearDown() override {
    Fixture::TearDown();
    os_setSettleSleepHook(nullptr);
  }
  void listen(int32_t i) {
    TorsaCore_Change_Listener listener{};
    for (auto& cb : listener.callbacks) cb = keep;
    ASSERT_EQ(yq_setChangeListener(i, &listener), TORSACORE_OK);
    // The callback queries this instance, so listening on a second one moves its queries there
    // too.
    g_listening = i;
  }
  // Works on the flow layer directly and takes a slot number, not a position. Slot 0 is position 1
  // and slot 16 is position 21, as the inputs and outputs take positions of their own.
  void place(int32_t slot, int32_t catalogIndex, TorsaCore_Instance* in = nullptr) {
    TorsaCore_Model_Record model{};
    TorsaCore_Model_Ref ref{0, catalogIndex, -1};
    ASSERT_EQ(flow_parseModelRef(&ref, &model), TORSACORE_OK);
    const TorsaCore_Location at = {TORSACORE_LOC_SLOT, slot};
    ASSERT_EQ(flow_setModelAt(in ? in : instance(), &at, &model, false), TORSACORE_OK) << slot;
  }
  void setParam(int32_t position, int32_t model, int32_t param, const TorsaCore_Param_Value& v) {
    TorsaCore_Param_Id id{model, param, 0};
    ASSERT_EQ(yq_setParameter(index, position, &id, &v), TORSACORE_OK);
  }
  // Blocks in both paths and both DSPs, a cabinet, routing, a bypassed
  // block and a preset tempo.
  void buildFlow() {
    place(0, 28);                    // 413, position 1
    place(2, cabworld::kCabCatalogIndex);  // position 3
    place(1, 27);                    // 405, moved to path B's slot 9 below
    // Moving the block from slot 1 to slot 9 opens path B on DSP 0 and leaves slot 1 empty, with
    // the split standing there.
    const TorsaCore_Location from = {TORSACORE_LOC_SLOT, 1}, to = {TORSACORE_LOC_SLOT, 9};
    ASSERT_EQ(flow_moveWithinDsp(instance(), &from, &to), TORSACORE_OK);
    place(16, 24);                   // 366, DSP 1 position 21
    place(23, 30);                   // 390, position 28
    // These calls take positions, so 1, 3 and 28 are the blocks placed in slots 0, 2 and 23 above.
    setParam(1, -2, 1, f(7.5f));
    setParam(3, -2, 1, f(0.5f));
    TorsaCore_Param_Value mic{};
    mic.type = 2;
    mic.value.i = 3;
    setParam(3, -2, 0, mic);
    setParam(28, -2, 0, f(-12.0f));
    ASSERT_GE(yq_setBypass(index, 21, 1), 0);
    ASSERT_GE(yq_setInputSource(index, 0, 3), 0);
    ASSERT_GE(yq_setOutputSink(index, 29, 2), 0);
    TorsaCore_Param_Value tempo = f(90.0f);
    ASSERT_EQ(yq_setGlobalParameter(index, 16, &tempo), TORSACORE_OK);
  }
  // Serves as a snapshot of the whole flow: tests compare two of them to show that a load restored
  // or left alone what was there.
  std::vector<uint8_t> write(int32_t i) {
    std::vector<uint8_t> bytes(TORSACORE_PRESET_IMAGE_BYTES, 0xEE);
    EXPECT_EQ(yq_writePreset(i, reinterpret_cast<TorsaCore_Preset_Image*>(bytes.data()), bytes.size()), TORSACORE_OK);
    return bytes;
  }
  static const TorsaCore_Preset_Image* image(const std::vector<uint8_t>& b) {
    return reinterpret_cast<const TorsaCore_Preset_Image*>(b.data());
  }
  static TorsaCore_Image_Preset decode(const std::vector<uint8_t>& b) {
    TorsaCore_Image_Preset p;
    EXPECT_EQ(image_readPreset(b.data(), static_cast<int32_t>(b.size()), &p), TORSACORE_OK);
    return p;
  }
  // The tests expect 0 after a load, whether it succeeded or was refused, so that no mute is left
  // behind on the DSP.
  int32_t muteCount(int32_t dsp) { return static_cast<int32_t>(instance()->flow.data->dsps[dsp].muteCount); }
};

TEST_F(Presets, WrittenFlowCarriesItsRecords) {
  buildFlow();
  std::vector<uint8_t> bytes = write(index);
  float tempo;
  // The tempo follows the two DSP images directly: 2 times 9164 is 18328.
  std::memcpy(&tempo, bytes.data() + 18328, 4);
  EXPECT_EQ(tempo, 90.0f);
  TorsaCore_Image_Preset p = decode(bytes);
  const TorsaCore_Image_Dsp& d0 = p.dsps[0];
  EXPECT_EQ(d0.records[0].kind, IMAGE_KIND_INPUT);
  EXPECT_EQ(d0.records[0].io, 3);
  EXPECT_EQ(d0.records[1].kind, IMAGE_KIND_SLOT);  // slot 0
  EXPECT_EQ(d0.records[1].primaryIndex, 28);
  EXPECT_EQ(d0.records[1].lists[0].entries[1].type, 3);
  float v;
  // An entry holds its value as raw bits, so a float has to be copied out and can't be read by a
  // cast of the number.
  std::memcpy(&v, &d0.records[1].lists[0].entries[1].bits, 4);
  EXPECT_EQ(v, 7.5f);
  EXPECT_EQ(d0.records[2].kind, IMAGE_KIND_EMPTY);  // slot 1 moved away
  EXPECT_EQ(d0.records[3].primaryIndex, cabworld::kCabCatalogIndex);
  EXPECT_EQ(d0.records[3].lists[0].entries[0].bits, 3u);
  // Slot 9 is the second slot of path B. Path B starts with its input at record 10, so slot 8 is
  // record 11 and slot 9 is record 12.
  EXPECT_EQ(d0.records[12].primaryIndex, 27);  // slot 9, path B
  EXPECT_EQ(d0.records[10].kind, IMAGE_KIND_INPUT_B);
  EXPECT_EQ(d0.records[10].branchPresent, 1);
  EXPECT_EQ(d0.records[10].branch.position, 2);  // the split stands at slot 1
  EXPECT_EQ(d0.records[19].kind, IMAGE_KIND_OUTPUT_B);
  EXPECT_NE(d0.topology, 0);
  // DSP 1: slot 16 is record 1, slot 23 record 8.
  const TorsaCore_Image_Dsp& d1 = p.dsps[1];
  EXPECT_EQ(d1.records[1].primaryIndex, 24);
  // The block was bypassed at position 21, and the record stores that as not enabled.
  EXPECT_EQ(d1.records[1].enabled, 0);
  EXPECT_EQ(d1.records[8].primaryIndex, 30);
  EXPECT_EQ(d1.records[9].io, 2);
  EXPECT_EQ(d1.topology, 0);
}

TEST_F(Presets, AnImageLoadedBackWritesTheSameBytes) {
  buildFlow();
  std::vector<uint8_t> first = write(index);
  cabworld::Source other;
  int32_t second = -1;
  ASSERT_EQ(yq_create(&other.source, &second), TORSACORE_OK);
  // Moves the recording callback's queries to the second instance before the load makes it report.
  listen(second);
  ASSERT_EQ(yq_loadPreset(second, image(first), first.size(), 1), TORSACORE_OK);
  std::vector<uint8_t> again = write(second);
  // Comparing whole images covers fields that no other check names. The checks that follow narrow
  // a failure down to the DSP 1 topology, which is the first word of the second image, and to the
  // first byte that differs.
  EXPECT_EQ(again, first);
  int32_t t1 = 0, t2 = 0;
  std::memcpy(&t1, first.data() + 9164, 4);
  std::memcpy(&t2, again.data() + 9164, 4);
  EXPECT_EQ(t1, t2) << "DSP 1 topology";
  for (size_t i = 0; i < first.size(); ++i) {
    if (again[i] != first[i]) {
      ADD_FAILURE() << "first difference at byte " << i;
      break;
    }
  }
  // The cabinet applied at slot 2 got its response from its parameters.
  EXPECT_EQ(inst_at(second)->cabResponse.count, CABPKG_TAPS);
  std::vector<float> want(CABPKG_TAPS);
  // The 0.5 and the 3 are the two values buildFlow gave the cabinet, so the expected response
  // comes from the parameters stored in the image. It is compared bit for bit.
  ASSERT_EQ(cabpkg_interpolate(0.5f, 1.0f, 0.0f, cabworld::kCabModel, 3, want.data()), TORSACORE_OK);
  EXPECT_EQ(std::memcmp(inst_at(second)->cabResponse.samples, want.data(), sizeof(float) * CABPKG_TAPS), 0);
  // Loading into the instance it came from changes nothing either.
  ASSERT_EQ(yq_loadPreset(index, image(first), first.size(), 0), TORSACORE_OK);
  EXPECT_EQ(write(index), first);
}

TEST_F(Presets, LoadReportsAndHoldsTheInstanceBusy) {
  buildFlow();
  std::vector<uint8_t> bytes = write(index);
  // Building the flow reports events as well, and these must not be taken for reports of the load.
  g_events.clear();
  ASSERT_EQ(yq_loadPreset(index, image(bytes), bytes.size(), 0), TORSACORE_OK);
  ASSERT_FALSE(g_events.empty());
  const std::vector<uint8_t>& last = g_events.back();
  int32_t category, code;
  std::memcpy(&category, last.data() + 4, 4);
  std::memcpy(&code, last.data() + 8, 4);
  EXPECT_EQ(category, 1);
  EXPECT_EQ(code, TORSACORE_EV_PRESET_LOADED);
  // The loaded event goes out while the instance is still busy, so a listener that calls back in
  // gets BUSY. The state is back to created once the load returns.
  EXPECT_EQ(g_inside, TORSACORE_E_BUSY);
  EXPECT_EQ(inst_state(index), TORSACORE_STATE_CREATED);
  EXPECT_EQ(muteCount(0), 0);
  EXPECT_EQ(muteCount(1), 0);
}

TEST_F(Presets, NullEmptyAndShortBuffers) {
  std::vector<uint8_t> bytes(TORSACORE_PRESET_IMAGE_BYTES, 0);
  auto* out = reinterpret_cast<TorsaCore_Preset_Image*>(bytes.data());
  auto* dspOut = reinterpret_cast<TorsaCore_Dsp_Image*>(bytes.data());
  // A null image or a length of 0 is no error: the call answers NOTHING_DONE, the state stays
  // created and no event is sent.
  EXPECT_EQ(yq_loadPreset(index, nullptr, bytes.size(), 1), TORSACORE_NOTHING_DONE);
  EXPECT_EQ(yq_loadPreset(index, out, 0, 1), TORSACORE_NOTHING_DONE);
  EXPECT_EQ(yq_writePreset(index, nullptr, bytes.size()), TORSACORE_NOTHING_DONE);
  EXPECT_EQ(yq_writePresetFlow(index, 0, dspOut, 0), TORSACORE_NOTHING_DONE);
  EXPECT_EQ(yq_loadPresetFlow(index, 0, nullptr, 9164), TORSACORE_NOTHING_DONE);
  EXPECT_EQ(inst_state(index), TORSACORE_STATE_CREATED);
  EXPECT_TRUE(g_events.empty());
  // A short buffer is refused and never written.
  std::vector<uint8_t> small(TORSACORE_PRESET_IMAGE_BYTES - 1, 0xAB);
  EXPECT_EQ(yq_writePreset(index, reinterpret_cast<TorsaCore_Preset_Image*>(small.data()), small.size()),
            TORSACORE_E_TOO_LONG);
  // The buffer is one byte short and must still hold its fill throughout, so the length is checked
  // before anything is written.
  EXPECT_EQ(small, std::vector<uint8_t>(small.size(), 0xAB));
  EXPECT_EQ(yq_loadPreset(index, out, bytes.size() - 1, 1), TORSACORE_E_TOO_LONG);
  // One byte less than the 9164 of a DSP image, which is 4 plus 20 times 458.
  EXPECT_EQ(yq_writePresetFlow(index, 0, dspOut, 9163), TORSACORE_E_TOO_LONG);
  EXPECT_EQ(yq_loadPresetFlow(index, 1, dspOut, 9163), TORSACORE_E_TOO_LONG);
  EXPECT_EQ(yq_writePresetFlow(index, 2, dspOut, 9164), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_loadPresetFlow(index, -1, dspOut, 9164), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_writePreset(127, out, bytes.size()), TORSACORE_E_NOT_CREATED);
}

TEST_F(Presets, ARecordOfTheWrongKindIsRefusedWithTheFlowUntouched) {
  buildFlow();
  std::vector<uint8_t> good = write(index);
  std::vector<uint8_t> bad = good;
  // Record 0 of DSP 0 (the path A input) made a block record.
  TorsaCore_Image_Record slot;
  // Record 1 starts at 4 + 458 = 462 and is the block in slot 0. Writing it at byte 4 puts a valid
  // record in a place that can't take it.
  ASSERT_EQ(image_readRecord(good.data() + 4 + 458 * 1, 458, &slot), TORSACORE_OK);
  ASSERT_EQ(image_writeRecord(&slot, bad.data() + 4, 458), TORSACORE_OK);
  g_events.clear();
  EXPECT_EQ(yq_loadPreset(index, image(bad), bad.size(), 1), TORSACORE_E_BAD_MODEL);
  EXPECT_EQ(muteCount(0), 0);
  EXPECT_EQ(muteCount(1), 0);
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(write(index), good);
  // The image of DSP 0 comes first in a preset, so the start of the same bytes can be passed as a
  // DSP image.
  EXPECT_EQ(yq_loadPresetFlow(index, 0, reinterpret_cast<const TorsaCore_Dsp_Image*>(bad.data()), 9164),
            TORSACORE_E_BAD_MODEL);
  EXPECT_EQ(muteCount(0), 0);
  // A kind outside 0..8 is refused before anything happens too.
  bad = good;
  // Byte 4 is the first byte of record 0, just after the topology word, and holds its kind.
  bad[4] = 9;
  EXPECT_EQ(yq_loadPreset(index, image(bad), bad.size(), 1), TORSACORE_E_BAD_KIND);
  EXPECT_EQ(write(index), good);
}

TEST_F(Presets, AnEmptyDspImageResetsTheDsp) {
  buildFlow();
  std::vector<uint8_t> bytes = write(index);
  TorsaCore_Image_Dsp empty{};
  TorsaCore_Image_Preset p = decode(bytes);
  for (int32_t i = 0; i < 20; ++i) empty.records[i].kind = IMAGE_KIND_EMPTY;
  // The input and output records of path A are kept from the written flow, so input source 3 must
  // still be there after the reset.
  empty.records[0] = p.dsps[0].records[0];
  empty.records[9] = p.dsps[0].records[9];
  std::vector<uint8_t> dsp(TORSACORE_DSP_IMAGE_BYTES);
  ASSERT_EQ(image_writeDsp(&empty, dsp.data(), static_cast<int32_t>(dsp.size())), TORSACORE_OK);
  g_events.clear();
  ASSERT_EQ(yq_loadPresetFlow(index, 0, reinterpret_cast<const TorsaCore_Dsp_Image*>(dsp.data()), dsp.size()),
            TORSACORE_OK);
  ASSERT_FALSE(g_events.empty());
  int32_t code;
  std::memcpy(&code, g_events.back().data() + 8, 4);
  EXPECT_EQ(code, TORSACORE_EV_DSP_FLOW_LOADED);
  EXPECT_EQ(muteCount(0), 0);
  // DSP 0 owns slots 0 to 15. Slot 16 is the first of DSP 1 and must keep its block.
  for (int32_t s = 0; s < 16; ++s) EXPECT_EQ(instance()->slots[s].blockIndex, -1) << s;
  EXPECT_EQ(flow_dspTopology(instance(), 0), 0);
  EXPECT_NE(instance()->slots[16].blockIndex, -1);  // DSP 1 stays
  std::vector<uint8_t> out(TORSACORE_DSP_IMAGE_BYTES);
  ASSERT_EQ(yq_writePresetFlow(index, 0, reinterpret_cast<TorsaCore_Dsp_Image*>(out.data()), out.size()),
            TORSACORE_OK);
  TorsaCore_Image_Dsp back;
  ASSERT_EQ(image_readDsp(out.data(), static_cast<int32_t>(out.size()), &back), TORSACORE_OK);
  EXPECT_EQ(back.records[0].io, 3);
  for (int32_t s = 0; s < 16; ++s) EXPECT_EQ(back.records[image_recordOfSlot(s)].kind, IMAGE_KIND_EMPTY);
}

TEST_F(Presets, TheTempoIsStoredEvenWhileTheGlobalOneIsUsed) {
  // A written image is used as the base and just its tempo is patched, so the rest of the load
  // changes nothing that matters here.
  std::vector<uint8_t> bytes = write(index);
  float ninety = 90.0f;
  std::memcpy(bytes.data() + 18328, &ninety, 4);
  TorsaCore_Param_Value on{};
  on.type = 1;
  on.value.b = 1;
  // With global parameter 14 on, the preset's 90 is stored in parameter 16 but the active tempo
  // stays at 120.
  ASSERT_EQ(yq_setGlobalParameter(index, 14, &on), TORSACORE_OK);
  ASSERT_EQ(yq_loadPreset(index, image(bytes), bytes.size(), 0), TORSACORE_OK);
  TorsaCore_Param_Value tempo{};
  ASSERT_EQ(yq_getGlobalParameter(index, 16, &tempo), TORSACORE_OK);
  const float stored = tempo.value.f;
  const float active = flow_activeTempo(instance())->value.f;
  EXPECT_EQ(stored, 90.0f);
  EXPECT_EQ(active, 120.0f);
}

// Reads a record at a place, applies it to that same place and reads it again. Nothing may change,
// whatever the kind of place.
TEST_F(Presets, RecordsOfEveryKindApplyAtTheirPlaces) {
  buildFlow();
  struct Case {
    TorsaCore_Location location;
  } places[] = {
      {{TORSACORE_LOC_INPUT, 0}}, {{TORSACORE_LOC_OUTPUT, 2}}, {{TORSACORE_LOC_INPUT_B, 1}},
      {{TORSACORE_LOC_OUTPUT_B, 1}}, {{TORSACORE_LOC_SLOT, 0}}, {{TORSACORE_LOC_SLOT, 2}},
      {{TORSACORE_LOC_SLOT, 9}}, {{TORSACORE_LOC_SLOT, 16}}, {{TORSACORE_LOC_SPLIT, 0}},
  };
  TorsaCore_Instance* in = instance();
  for (const Case& c : places) {
    TorsaCore_Image_Record record{}, again{};
    ASSERT_EQ(flow_readModelParams(in, &c.location, RECORD_MODE_WHOLE, &record), TORSACORE_OK);
    ASSERT_EQ(flow_applyRecord(in, &c.location, &record), TORSACORE_OK) << c.location.kind << "/" << c.location.index;
    ASSERT_EQ(flow_readModelParams(in, &c.location, RECORD_MODE_WHOLE, &again), TORSACORE_OK);
    // The records are compared in their encoded form of 458 bytes, so padding in the structs plays
    // no part.
    std::vector<uint8_t> a(458), b(458);
    ASSERT_EQ(image_writeRecord(&record, a.data(), 458), TORSACORE_OK);
    ASSERT_EQ(image_writeRecord(&again, b.data(), 458), TORSACORE_OK);
    EXPECT_EQ(a, b) << c.location.kind << "/" << c.location.index;
  }
  // An empty record changes nothing; a block record at an input does not fit.
  TorsaCore_Image_Record empty{};
  empty.kind = IMAGE_KIND_EMPTY;
  const TorsaCore_Location slot0 = {TORSACORE_LOC_SLOT, 0};
  EXPECT_EQ(flow_applyRecord(in, &slot0, &empty), TORSACORE_OK);
  EXPECT_NE(in->slots[0].blockIndex, -1);
  TorsaCore_Image_Record block{};
  ASSERT_EQ(flow_readModelParams(in, &slot0, RECORD_MODE_WHOLE, &block), TORSACORE_OK);
  const TorsaCore_Location input = {TORSACORE_LOC_INPUT, 0};
  // Applied directly, a block record at an input gives BAD_KIND, while loading a whole image with
  // the same mismatch gives BAD_MODEL.
  EXPECT_EQ(flow_applyRecord(in, &input, &block), TORSACORE_E_BAD_KIND);
}

TEST_F(Presets, ABlockForAnEmptyPathBSplitsItsChain) {
  place(2, 28);
  const TorsaCore_Location from = {TORSACORE_LOC_SLOT, 2};
  TorsaCore_Image_Record record{};
  ASSERT_EQ(flow_readModelParams(instance(), &from, RECORD_MODE_WHOLE, &record), TORSACORE_OK);
  // Removing the block leaves DSP 0 without a path B, so the split seen at the end must come from
  // applying the record.
  ASSERT_EQ(flow_removeAt(instance(), &from), TORSACORE_OK);
  ASSERT_EQ(flow_dspTopology(instance(), 0), 0);
  const TorsaCore_Location slot10 = {TORSACORE_LOC_SLOT, 10};
  ASSERT_EQ(flow_applyRecord(instance(), &slot10, &record), TORSACORE_OK);
  EXPECT_NE(instance()->slots[10].blockIndex, -1);
  // Slot 10 lies on path B opposite slot 2. Splitting the chain must not leave a block behind on
  // path A.
  EXPECT_EQ(instance()->slots[2].blockIndex, -1);
  EXPECT_NE(flow_dspTopology(instance(), 0), 0);
  EXPECT_EQ(instance()->slots[10].model.primaryIndex, 28);
}

}  // namespace

namespace {

// A list holds the parameters first and the stored settings after them: count is 20 and paramCount
// 19, so entry 19 is the setting and entries 0 to 18 are parameters.
TEST_F(Presets, ListsCarryParametersThenSettings) {
  place(4, 34);  // model 65: 19 parameters and one stored setting
  const TorsaCore_Location slot = {TORSACORE_LOC_SLOT, 4};
  TorsaCore_Image_Record record{};
  ASSERT_EQ(flow_readModelParams(instance(), &slot, RECORD_MODE_WHOLE, &record), TORSACORE_OK);
  ASSERT_EQ(record.lists[0].count, 20);
  ASSERT_EQ(record.lists[0].paramCount, 19);
  // The setting entry goes to the block's settings, not to parameter 19.
  TorsaCore_Image_Entry& setting = record.lists[0].entries[19];
  setting.type = TORSACORE_VALUE_KIND_BOOL;
  setting.bits = 1;
  // A parameter is changed in the same list, so the test shows that both parts are applied in one
  // call.
  record.lists[0].entries[2].type = TORSACORE_VALUE_KIND_FLOAT;
  const float two = 2.0f;
  std::memcpy(&record.lists[0].entries[2].bits, &two, 4);
  ASSERT_EQ(flow_applyRecord(instance(), &slot, &record), TORSACORE_OK);
  TorsaCore_Image_Record back{};
  ASSERT_EQ(flow_readModelParams(instance(), &slot, RECORD_MODE_WHOLE, &back), TORSACORE_OK);
  EXPECT_EQ(back.lists[0].entries[19].type, TORSACORE_VALUE_KIND_BOOL);
  EXPECT_EQ(back.lists[0].entries[19].bits, 1u);
  EXPECT_EQ(back.lists[0].entries[2].bits, record.lists[0].entries[2].bits);
}

TEST_F(Presets, APathAOutputTakesTwoEntriesAtMost) {
  const TorsaCore_Location output = {TORSACORE_LOC_OUTPUT, 0};
  TorsaCore_Image_Record record{};
  ASSERT_EQ(flow_readModelParams(instance(), &output, RECORD_MODE_WHOLE, &record), TORSACORE_OK);
  record.io = 1;
  // The list is made one entry too long, with levels -6, -12 and -18. Applying the record must
  // still succeed and store the -12 as the second entry.
  record.lists[0].count = 3;
  record.lists[0].paramCount = 3;
  for (int32_t k = 0; k < 3; ++k) {
    const float level = -6.0f * static_cast<float>(k + 1);
    record.lists[0].entries[k].type = TORSACORE_VALUE_KIND_FLOAT;
    std::memcpy(&record.lists[0].entries[k].bits, &level, 4);
  }
  // The output model has two parameters: a third entry would be refused.
  EXPECT_EQ(flow_applyRecord(instance(), &output, &record), TORSACORE_OK);
  const TorsaCore_Location pathB = {TORSACORE_LOC_OUTPUT, 1};
  // Handing the same three entries straight to the list function fails at the path B output, so
  // the limit of two is kept by flow_applyRecord and not by this function.
  EXPECT_LT(flow_applyParamList(instance(), &pathB, -2, &record.lists[0], 3), 0);
  TorsaCore_Image_Record back{};
  ASSERT_EQ(flow_readModelParams(instance(), &output, RECORD_MODE_WHOLE, &back), TORSACORE_OK);
  EXPECT_EQ(back.lists[0].entries[1].bits, record.lists[0].entries[1].bits);
}

}  // namespace
