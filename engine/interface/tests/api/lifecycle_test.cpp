/*
 * Follows the engine and its instances from start to stop: counted starts, creating, guarding,
 * rendering, muting, resetting and releasing. The first tests start and stop the engine themselves
 * and must leave it stopped, because its status is shared by the whole process. The later ones
 * build on a fixture with a running engine and open instances by index. They look at the instance
 * records through inst_at to confirm what the public entries did, and some set the state by hand
 * to reach the busy case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/interface/api/instance.h"
#include "engine/interface/api/lifecycle.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/flow/flow_edits.h"
#include "engine_rig.h"

namespace {

using enginerig::EngineFixture;
using enginerig::HostSource;

// Starts are counted. After two starts the first yq_exit(0) leaves the engine ready and the second
// stops it. The paths of the second start are not looked at, as the engine already runs.
TEST(EngineStart, CountsStartsAndStops) {
  ASSERT_EQ(yq_getStatus(), TORSACORE_STATUS_STOPPED);
  EXPECT_EQ(yq_exit(0), TORSACORE_E_NOT_CREATED);
  std::string db = enginerig::databasePath(), pack = enginerig::packPath();
  ASSERT_EQ(yq_init(db.c_str(), pack.c_str()), TORSACORE_OK);
  ASSERT_EQ(yq_init("ignored", "ignored"), TORSACORE_OK);
  EXPECT_TRUE(yq_isReady());
  EXPECT_EQ(yq_exit(0), TORSACORE_OK);
  EXPECT_EQ(yq_getStatus(), TORSACORE_STATUS_READY);
  EXPECT_EQ(yq_exit(0), TORSACORE_OK);
  EXPECT_EQ(yq_getStatus(), TORSACORE_STATUS_STOPPED);
  EXPECT_FALSE(yq_isReady());

  ASSERT_EQ(yq_init(db.c_str(), pack.c_str()), TORSACORE_OK);
  ASSERT_EQ(yq_init(db.c_str(), pack.c_str()), TORSACORE_OK);
  // An argument of 1 stops the engine at once, although two starts are open.
  EXPECT_EQ(yq_exit(1), TORSACORE_OK);
  EXPECT_EQ(yq_getStatus(), TORSACORE_STATUS_STOPPED);
}

// With a ready status but no counted start, yq_exit(0) succeeds and leaves the status alone. The
// test has to put the stopped status back itself, or the next one would find an engine that looks
// started.
TEST(EngineStart, ExitWithAStatusSetByHandAndNoStarts) {
  yq_setStatus(TORSACORE_STATUS_READY);
  EXPECT_EQ(yq_exit(0), TORSACORE_OK);
  EXPECT_EQ(yq_getStatus(), TORSACORE_STATUS_READY);
  yq_setStatus(TORSACORE_STATUS_STOPPED);
}

// Each refused start must leave neither a changed status nor a counted start behind. A path of 256
// characters is too long in either argument, and a create in between is told that there is no
// engine.
TEST(EngineStart, AFailedStartLeavesTheEngineStartable) {
  std::string tooLong(256, 'x');
  std::string db = enginerig::databasePath(), pack = enginerig::packPath();
  EXPECT_EQ(yq_init(tooLong.c_str(), pack.c_str()), TORSACORE_E_TOO_LONG);
  EXPECT_EQ(yq_getStatus(), TORSACORE_STATUS_STOPPED);
  EXPECT_EQ(yq_init(db.c_str(), tooLong.c_str()), TORSACORE_E_TOO_LONG);
  EXPECT_EQ(yq_getStatus(), TORSACORE_STATUS_STOPPED);
  int32_t index = 7;
  EXPECT_EQ(yq_create(nullptr, &index), TORSACORE_E_NOT_CREATED);
  EXPECT_EQ(yq_init(nullptr, pack.c_str()), TORSACORE_E_BAD_ARG);
  ASSERT_EQ(yq_init(db.c_str(), pack.c_str()), TORSACORE_OK);
  EXPECT_EQ(yq_getStatus(), TORSACORE_STATUS_READY);
  ASSERT_EQ(yq_create(nullptr, &index), TORSACORE_OK);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(yq_exit(0), TORSACORE_OK);
}

TEST(EngineStart, VersionOfAnEngineLinkedIntoItsHost) {
  char buffer[32];
  // The fill makes the check on buffer[0] meaningful: the zero has to be written by the call,
  // which returns an empty version.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(yq_getVersion(buffer, sizeof buffer), 0);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(yq_getVersion(nullptr, 0), 0);
  EXPECT_EQ(yq_captureInstance(), 0);
  EXPECT_EQ(yq_releaseInstanceCapture(), 0);
}

using EngineInstances = EngineFixture;

TEST_F(EngineInstances, CreateRenderAndRelease) {
  int32_t index = create();
  ASSERT_EQ(index, 0);
  int32_t latency = 0;
  EXPECT_EQ(yq_getLatency(index, &latency), TORSACORE_OK);
  EXPECT_EQ(latency, 16);
  // The output starts at 1.0 and holds two channels of 64 samples one after the other, to match
  // the separate channel pointers.
  std::vector<float> in(64, 0.25f), out(64 * 2, 1.0f);
  const float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {out.data(), out.data() + 64};
  EXPECT_EQ(yq_render(index, ins, outs, 64, 0), TORSACORE_OK);
  EXPECT_EQ(yq_render(index, ins, outs, 64, 1), TORSACORE_OK);
  EXPECT_EQ(yq_render(index, nullptr, outs, 64, 0), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_render(index, ins, outs, -1, 0), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_getLatency(index, nullptr), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_reset(index), TORSACORE_OK);
  EXPECT_EQ(yq_disableDspLimits(index, 1), TORSACORE_OK);
  EXPECT_EQ(inst_at(index)->flow.data->limitsOff, 1);
  EXPECT_EQ(yq_disableDspLimits(index, 0), TORSACORE_OK);
  EXPECT_EQ(inst_at(index)->flow.data->limitsOff, 0);
  EXPECT_EQ(yq_release(index), TORSACORE_OK);
  EXPECT_EQ(inst_at(index), nullptr);
  // A second release of the same index is an ordinary error, since the entry is already empty.
  EXPECT_EQ(yq_release(index), TORSACORE_E_NOT_CREATED);
}

// A new instance has its inputs, outputs, splits and joins backed by real blocks from the start,
// while the slots for models are empty. Code that walks the records may rely on -1 meaning no
// block or no slot.
TEST_F(EngineInstances, OpenedRecordsHoldTheFixedThingsAndAnEmptyFlow) {
  int32_t index = create();
  TorsaCore_Instance* in = inst_at(index);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->state.load(), TORSACORE_STATE_CREATED);
  for (int32_t p = 0; p < 4; ++p) {
    EXPECT_NE(in->inputs[p].blockIndex, -1) << p;
    // Odd entries are path B, even ones path A: p = 2 is the first path of the second DSP.
    EXPECT_NE(in->outputs[p].blockIndex, -1) << p;
    // Path B keeps its own kinds while its DSP has no split or join.
    EXPECT_EQ(in->inputLocation[p].kind, p % 2 ? TORSACORE_LOC_INPUT_B : TORSACORE_LOC_INPUT);
    EXPECT_EQ(in->outputLocation[p].kind, p % 2 ? TORSACORE_LOC_OUTPUT_B : TORSACORE_LOC_OUTPUT);
    EXPECT_EQ(in->inputLocation[p].index, p);
  }
  for (int32_t d = 0; d < 2; ++d) {
    EXPECT_EQ(in->splitSlot[d], -1);
    EXPECT_EQ(in->joinSlot[d], -1);
    EXPECT_NE(in->splits[d].blockIndex, -1);
    EXPECT_NE(in->joins[d].blockIndex, -1);
  }
  for (const TorsaCore_Position_Record& slot : in->slots) {
    EXPECT_EQ(slot.blockIndex, -1);
    EXPECT_EQ(slot.model.primaryId, TORSACORE_MODEL_NONE);
    EXPECT_EQ(slot.model.primaryIndex, -1);
    EXPECT_EQ(slot.model.favourite, -1);
  }
  EXPECT_EQ(in->looperSlot, -1);
}

TEST_F(EngineInstances, TheGuardByIndexStateAndEntry) {
  int32_t index = create();
  int32_t out = 0;
  TorsaCore_Param_Value value{};
  // Entries with the standard guard, each called on the given index.
  auto standard = [&](int32_t i) {
    // Gathers the results instead of checking them here, so the same calls can be held against a
    // different expected code for each situation.
    std::vector<TorsaCore_Result> r;
    r.push_back(yq_reset(i));
    r.push_back(yq_getIOmode(i, &out));
    r.push_back(yq_setIOmode(i, 2));
    r.push_back(yq_getTempo(i, &value));
    r.push_back(yq_setChangeListener(i, nullptr));
    r.push_back(yq_disableDspLimits(i, 0));
    r.push_back(yq_getGlobalParameter(i, 15, &value));
    return r;
  };
  // Two of these indexes lie outside the pool of 128. 5 lies inside but holds no instance, and
  // must give the same answer.
  for (int32_t bad : {-1, 128, 5}) {
    for (TorsaCore_Result r : standard(bad)) {
      EXPECT_EQ(r, TORSACORE_E_NOT_CREATED) << bad;
    }
    EXPECT_EQ(yq_release(bad), TORSACORE_E_NOT_CREATED);
    EXPECT_EQ(yq_getLatency(bad, &out), TORSACORE_E_NOT_CREATED);
  }
  // Stands in for a preset being applied. The guard has to tell busy apart from not created.
  inst_at(index)->state.store(TORSACORE_STATE_BUSY);
  for (TorsaCore_Result r : standard(index)) EXPECT_EQ(r, TORSACORE_E_BUSY);
  EXPECT_EQ(yq_release(index), TORSACORE_E_BUSY);
  // The audio entries go on while a preset is being applied.
  EXPECT_EQ(yq_getLatency(index, &out), TORSACORE_OK);
  std::vector<float> buffer(64);
  const float* ins[2] = {buffer.data(), buffer.data()};
  // The first output is the same memory as both inputs, so this also renders in place.
  float* outs[2] = {buffer.data(), buffer.data() + 32};
  EXPECT_EQ(yq_render(index, ins, outs, 32, 0), TORSACORE_OK);
  // The state has to return to created first, because a release is refused while the instance is
  // busy.
  inst_at(index)->state.store(TORSACORE_STATE_CREATED);
  ASSERT_EQ(yq_release(index), TORSACORE_OK);
  for (TorsaCore_Result r : standard(index)) EXPECT_EQ(r, TORSACORE_E_NOT_CREATED);
  EXPECT_EQ(yq_render(index, ins, outs, 32, 0), TORSACORE_E_NOT_CREATED);
  // A stopped engine answers every entry the same way.
  int32_t again = create();
  ASSERT_EQ(yq_exit(1), TORSACORE_OK);
  for (TorsaCore_Result r : standard(again)) EXPECT_EQ(r, TORSACORE_E_NOT_CREATED);
}

// The callback stores what it saw here and the test checks it afterwards. The start value -2 is no
// index the engine gives out.
int32_t g_releasedIndex = -2;
bool g_entryEmptyWhenReleased = false;
TorsaCore_Result g_latencyWhenReleased = 0;

// The instance index is the first word of the event. Calling back into the engine from here shows
// that the entry is already empty and unusable when the report arrives. The result 3 is unusual on
// purpose, to be recognised when yq_release passes it on.
int32_t onReleased(const TorsaCore_Change_Event* event) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(event);
  std::memcpy(&g_releasedIndex, b, 4);
  g_entryEmptyWhenReleased = inst_at(g_releasedIndex) == nullptr;
  int32_t latency = 0;
  g_latencyWhenReleased = yq_getLatency(g_releasedIndex, &latency);
  return 3;
}

TEST_F(EngineInstances, TheReleaseEventComesAfterTheEntryIsEmpty) {
  // Takes entry 0, so that the instance under test has index 1 and a zeroed event could not pass
  // for the right one.
  create();
  int32_t index = create();
  ASSERT_EQ(index, 1);
  TorsaCore_Change_Listener listener{};
  listener.callbacks[0] = onReleased;
  ASSERT_EQ(yq_setChangeListener(index, &listener), TORSACORE_OK);
  EXPECT_EQ(yq_release(index), 3);
  EXPECT_EQ(g_releasedIndex, 1);
  EXPECT_TRUE(g_entryEmptyWhenReleased);
  EXPECT_EQ(g_latencyWhenReleased, TORSACORE_E_NOT_CREATED);
}

// Tries the release while the reporting entry is still at work, and hands the refusal back as the
// callback's own result.
int32_t releaseFromInside(const TorsaCore_Change_Event* event) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(event);
  int32_t index;
  std::memcpy(&index, b, 4);
  return yq_release(index);
}

TEST_F(EngineInstances, AnInstanceCannotBeReleasedFromItsOwnReport) {
  int32_t index = create();
  TorsaCore_Change_Listener listener{};
  listener.callbacks[0] = releaseFromInside;
  ASSERT_EQ(yq_setChangeListener(index, &listener), TORSACORE_OK);
  // The mode call returns what the callback returned, so this is the code of the nested release.
  // The instance must still be there afterwards.
  EXPECT_EQ(yq_setIOmode(index, 1), TORSACORE_E_BUSY);
  EXPECT_NE(inst_at(index), nullptr);
}

// Entries are handed out from the lowest free index. With all 128 taken a create fails and sets
// index to -1, and once 5 is released the next create gets exactly 5.
TEST_F(EngineInstances, ThePoolOf128AndTheLowestFreeEntry) {
  for (int32_t i = 0; i < TORSACORE_MAX_INSTANCES; ++i) ASSERT_EQ(create(), i);
  int32_t index = 99;
  EXPECT_EQ(yq_create(nullptr, &index), TORSACORE_E_NO_ROOM);
  EXPECT_EQ(index, -1);
  ASSERT_EQ(yq_release(5), TORSACORE_OK);
  EXPECT_EQ(create(), 5);
  EXPECT_EQ(yq_create(nullptr, &index), TORSACORE_E_NO_ROOM);
  // The pool is still full here, so the missing result pointer is found before the lack of room.
  EXPECT_EQ(yq_create(nullptr, nullptr), TORSACORE_E_BAD_ARG);
}

// Each source lacks a single thing, either a callback or the stream numbered 2, and each create
// must fail for it.
TEST_F(EngineInstances, AHostSourceNeedsEveryCallbackAndStream) {
  HostSource host;
  int32_t index = -5;
  ASSERT_EQ(yq_create(host.get(), &index), TORSACORE_OK);
  EXPECT_EQ(index, 0);

  HostSource noCabinets;
  noCabinets.source.getCabinetPackage = nullptr;
  EXPECT_EQ(yq_create(noCabinets.get(), &index), TORSACORE_E_NO_HANDLER);
  EXPECT_EQ(index, -1);

  HostSource noStreams;
  noStreams.source.getStream = nullptr;
  EXPECT_EQ(yq_create(noStreams.get(), &index), TORSACORE_E_NO_HANDLER);

  HostSource noIndex;
  noIndex.giveStream[2] = false;
  EXPECT_EQ(yq_create(noIndex.get(), &index), TORSACORE_E_NO_HANDLER);

  // The failed opens freed their entries at once.
  ASSERT_EQ(yq_create(host.get(), &index), TORSACORE_OK);
  // The first instance still holds entry 0. Had a failed create kept its entry, this index would
  // be higher.
  EXPECT_EQ(index, 1);
}

TEST_F(EngineInstances, EngineOpenedFilesByAnyPathSpelling) {
  // The fixture has started the engine already, and a further start would ignore the new paths, so
  // it is stopped first.
  ASSERT_EQ(yq_exit(1), TORSACORE_OK);
  std::string pack = enginerig::packPath();
  // Backslashes, the last separator doubled and a trailing one.
  std::string messy;
  size_t last = pack.rfind('/');
  for (size_t i = 0; i < pack.size(); ++i) {
    if (pack[i] != '/') {
      messy.push_back(pack[i]);
      continue;
    }
    messy.push_back('\\');
    if (i == last) messy.push_back('\\');
  }
  messy.push_back('\\');
  ASSERT_EQ(yq_init(enginerig::databasePath().c_str(), messy.c_str()), TORSACORE_OK);
  int32_t index = -1;
  EXPECT_EQ(yq_create(nullptr, &index), TORSACORE_OK);
  EXPECT_EQ(index, 0);
  ASSERT_EQ(yq_exit(1), TORSACORE_OK);

  // A start does not notice a missing pack file. The error comes from the create that needs it,
  // and an empty path behaves alike.
  ASSERT_EQ(yq_init(enginerig::databasePath().c_str(), "/no/such/pack.bin"), TORSACORE_OK);
  EXPECT_EQ(yq_create(nullptr, &index), TORSACORE_E_NOT_FOUND);
  ASSERT_EQ(yq_exit(1), TORSACORE_OK);
  ASSERT_EQ(yq_init(enginerig::databasePath().c_str(), ""), TORSACORE_OK);
  EXPECT_EQ(yq_create(nullptr, &index), TORSACORE_E_NOT_FOUND);
}

// Slots 0 to 15 belong to DSP 0 and 16 to 31 to DSP 1. The test fills the records by hand and
// calls flow_resetDsp directly, so it holds the instance lock itself for the whole sequence.
TEST_F(EngineInstances, DspResetClearsOnlyItsOwnSlotsAndIrRecords) {
  int32_t index = create();
  TorsaCore_Instance* in = inst_at(index);
  os_mutexLock(&in->lock);
  for (int32_t s = 0; s < 32; ++s) {
    // These block numbers were never placed in the flow. The reset still succeeds and clears the
    // slots that name them.
    in->slots[s].blockIndex = 40 + s;
    in->slots[s].model.primaryIndex = s;
  }
  // Two slots on each side of the border at 16, so a reset of one DSP has to clear two records and
  // spare the others.
  int32_t irSlots[4] = {3, 12, 17, 30};
  for (int32_t i = 0; i < 4; ++i) {
    in->irRecords[i].slot = irSlots[i];
    in->irRecords[i].selected = 9;
  }
  ASSERT_EQ(flow_resetDsp(in, 1, 0), TORSACORE_OK);
  for (int32_t s = 0; s < 16; ++s) EXPECT_EQ(in->slots[s].blockIndex, 40 + s) << s;
  for (int32_t s = 16; s < 32; ++s) {
    EXPECT_EQ(in->slots[s].blockIndex, -1) << s;
    EXPECT_EQ(in->slots[s].model.primaryIndex, -1) << s;
  }
  EXPECT_EQ(in->irRecords[0].slot, 3);
  EXPECT_EQ(in->irRecords[1].slot, 12);
  EXPECT_EQ(in->irRecords[2].slot, -1);
  // A cleared record has no slot and a selection of 0, not -1.
  EXPECT_EQ(in->irRecords[2].selected, 0);
  EXPECT_EQ(in->irRecords[3].slot, -1);
  ASSERT_EQ(flow_resetDsp(in, 0, 0), TORSACORE_OK);
  EXPECT_EQ(in->irRecords[0].slot, -1);
  EXPECT_EQ(in->irRecords[1].slot, -1);
  EXPECT_EQ(in->slots[3].blockIndex, -1);
  EXPECT_EQ(flow_resetDsp(in, 2, 0), TORSACORE_E_BAD_ARG);
  os_mutexUnlock(&in->lock);
}

// Muting is a counter on each DSP and not a switch, so every mute needs its own unmute. A busy
// instance refuses the call.
TEST_F(EngineInstances, MuteCountsOnBothDsps) {
  int32_t index = create();
  TorsaCore_Flow_Data* data = inst_at(index)->flow.data;
  ASSERT_EQ(yq_mute(index, 1), TORSACORE_OK);
  EXPECT_EQ(data->dsps[0].muteCount, 1u);
  EXPECT_EQ(data->dsps[1].muteCount, 1u);
  ASSERT_EQ(yq_mute(index, 0), TORSACORE_OK);
  EXPECT_EQ(data->dsps[0].muteCount, 0u);
  EXPECT_EQ(data->dsps[1].muteCount, 0u);
  EXPECT_EQ(yq_mute(-1, 1), TORSACORE_E_NOT_CREATED);
  inst_at(index)->state.store(TORSACORE_STATE_BUSY);
  EXPECT_EQ(yq_mute(index, 1), TORSACORE_E_BUSY);
  inst_at(index)->state.store(TORSACORE_STATE_CREATED);
}

// The first and last left samples and the loudest of `frames` rendered
// from a steady 0.25 input.
struct Levels {
  float first;
  float last;
  float loudest;
};

Levels Render(int32_t index, int32_t frames) {
  // The output starts at 1.0, so samples that were not written would show as too loud. The number
  // of frames must be above zero, since the first and last sample are read below.
  std::vector<float> in(static_cast<size_t>(frames), 0.25f), out(static_cast<size_t>(frames) * 2, 1.0f);
  const float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {out.data(), out.data() + frames};
  EXPECT_EQ(yq_render(index, ins, outs, frames, 0), TORSACORE_OK);
  Levels l{std::fabs(out.front()), std::fabs(out[static_cast<size_t>(frames) - 1]), 0.0f};
  // Runs over both channels, so silence on the left alone does not pass as silence.
  for (float v : out) l.loudest = std::max(l.loudest, std::fabs(v));
  return l;
}

// The fade is linear over 480 samples, which are ten milliseconds at 48 kHz. After 240 samples the
// level is at half, and after the next 240 at exactly zero.
TEST_F(EngineInstances, AMuteFadesTheOutputToSilenceWithinTenMillisecondsAndAnUnmuteBack) {
  int32_t index = create();
  // The long first render lets the output settle, so that its last sample can serve as the level
  // for the comparisons.
  const float level = Render(index, 960).last;
  ASSERT_GT(level, 0.2f);
  ASSERT_EQ(yq_mute(index, 1), TORSACORE_OK);
  const Levels fading = Render(index, 240);
  EXPECT_GT(fading.first, 0.99f * level);  // a fade, no step
  EXPECT_NEAR(fading.last, 0.5f * level, 0.01f * level);
  EXPECT_EQ(Render(index, 240).last, 0.0f);
  EXPECT_EQ(Render(index, 960).loudest, 0.0f);
  // A nested mute (an edit inside) keeps it silent until the last unmute.
  ASSERT_EQ(yq_mute(index, 1), TORSACORE_OK);
  // The count went from 1 to 2 and is now back at 1, so the output has to stay silent. Only the
  // next unmute brings it to 0 and starts the rise.
  ASSERT_EQ(yq_mute(index, 0), TORSACORE_OK);
  EXPECT_EQ(Render(index, 960).loudest, 0.0f);
  ASSERT_EQ(yq_mute(index, 0), TORSACORE_OK);
  const Levels rising = Render(index, 480);
  EXPECT_LT(rising.first, 0.01f * level);
  // The rise takes the same 480 samples and ends on the full level, which the next render must
  // hold and not exceed.
  EXPECT_FLOAT_EQ(rising.last, level);
  EXPECT_FLOAT_EQ(Render(index, 960).loudest, level);
  EXPECT_EQ(yq_release(index), TORSACORE_OK);
}

TEST_F(EngineInstances, DspResetTakesThePlacedBlocksAway) {
  int32_t index = create();
  TorsaCore_Instance* in = inst_at(index);
  const TorsaCore_Model_Key pass = {1, 413, -1};
  // The place in the flow that goes with slot 18, the third slot of the second DSP (16 + 2).
  TorsaCore_Slot_Location at = {1, 1, 2};
  int32_t block = -1;
  os_mutexLock(&in->lock);
  ASSERT_EQ(dspflow_placeBlock(&in->flow, &at, &pass, &block), TORSACORE_OK);
  // The block was placed below the slot records, so the slot is linked by hand for the reset to
  // find it.
  in->slots[18].blockIndex = block;
  TorsaCore_Block_Record* record = nullptr;
  // Shows that the block exists before the reset, which gives the failed lookup afterwards its
  // meaning.
  ASSERT_EQ(dspflow_getBlock(&in->flow, block, &record), TORSACORE_OK);
  ASSERT_EQ(flow_resetDsp(in, 1, 0), TORSACORE_OK);
  EXPECT_EQ(dspflow_getBlock(&in->flow, block, &record), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(in->slots[18].blockIndex, -1);
  // Whatever the reset mutes while it works must be unmuted again, or the DSP would stay silent.
  EXPECT_EQ(in->flow.data->dsps[1].muteCount, 0u);
  os_mutexUnlock(&in->lock);
}

}  // namespace
