/*
 * Starts flows on a rig and checks how values, routes, mutes and model choices reach the nodes.
 * One test builds its own bundle to bring the special model list to its limit, while the others
 * start the rig without one. Writes are mostly confirmed by asking the node for the value again,
 * and a refused write must leave the earlier value standing.
 */
#include <cstring>
#include <string>

#include "engine/runtime/tests/flow_rig.h"
#include "tools/bundle/bundle.h"
#include "tools/bundle/model_compiler.h"

namespace {

using flowrig::Rig;

// The shipped description with the special container's half node given
// `choices` model choices, all of them model 390.
iw::bundle::Files withSpecialChoices(size_t choices) {
  iw::models::Compiled compiled;
  std::string error;
  EXPECT_TRUE(iw::models::compileModels(IW_MODELS_DIR, {IW_TONE_STACKS}, compiled, error)) << error;
  iw::bundle::Description& d = compiled.description;
  uint32_t special = 0, model390 = 0;
  // Choices refer to models by position in d.models, and children refer to nodes by position in
  // d.nodes, so the ids are turned into positions first.
  for (uint32_t m = 0; m < d.models.size(); ++m) {
    if (d.models[m].id == 356) special = m;
    if (d.models[m].id == 390) model390 = m;
  }
  uint32_t half = d.models[special].children.at(0);
  // This replaces the shipped choices, so the list is exactly as long as asked. Repeats count
  // separately: 250 copies of one model give 250 entries.
  d.nodes[half].choices.assign(choices, model390);
  TorsaCore_Block_Registry registry{};
  EXPECT_EQ(spb_buildRegistry(&registry), TORSACORE_OK);
  // The bundle builder gets block sizes through this callback, and false reports a type the
  // registry does not hold. It refers to the registry, which therefore has to outlive the build
  // call.
  auto sizes = [&registry](uint32_t type, std::array<uint64_t, 3>& out) {
    const TorsaCore_Block_Desc* desc = spb_findBlock(&registry, static_cast<int32_t>(type));
    if (desc == nullptr) return false;
    out = {desc->coefBytes, desc->stateBytes, desc->largeBytes};
    return true;
  };
  iw::bundle::Files files;
  EXPECT_TRUE(iw::bundle::build(d, sizes, files, error)) << error;
  spb_freeRegistry(&registry);
  return files;
}

TEST(FlowAccess, TheSpecialModelListHoldsAtMost250) {
  {
    // The inner scope ends the first rig before the second one starts, because the special model
    // list is reached without naming an instance and so is shared.
    iw::bundle::Files files = withSpecialChoices(250);
    Rig rig(files.imagePack, files.modelDatabase, files.entryIndex);
    EXPECT_EQ(rig.started, TORSACORE_OK);
    EXPECT_EQ(dspctx_specialModels()->count, 250);
    EXPECT_EQ(dspctx_specialModels()->entries[249].modelId, 390);
  }
  iw::bundle::Files files = withSpecialChoices(251);
  Rig rig(files.imagePack, files.modelDatabase, files.entryIndex);
  // One choice too many fails the whole start and leaves the list unloaded; it is not cut down to
  // 250.
  EXPECT_EQ(rig.started, TORSACORE_E_NO_ROOM);
  EXPECT_EQ(dspctx_specialModels()->loaded, 0);
}

TEST(FlowAccess, WritesNeedALoadedAndBoundNode) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Dsp_Flow* flow = rig.dsp(0);
  TorsaCore_Program_Record* node = flow->node;
  int32_t inlet = flow->inlets[TORSACORE_DSP_INPUT_B];
  TorsaCore_Value five;
  dspflow_makeIntValue(&five, 5);
  // Without the bound flag a write is refused, while reading an output entry returns OK and leaves
  // the target alone. The byte pattern shows this, since even a written zero would change the id.
  node->flags &= ~TORSACORE_PROGRAM_BOUND;
  EXPECT_EQ(dspctx_setNodeValue(node, inlet, &five), TORSACORE_E_NOT_READY);
  TorsaCore_Output_Entry untouched;
  std::memset(&untouched, 0x5A, sizeof untouched);
  EXPECT_EQ(dspctx_readOutputEntry(rig.instance.get(), node, 0, &untouched), TORSACORE_OK);
  EXPECT_EQ(untouched.id, 0x5A5A5A5A);
  // The flag goes back on so the node can be asked. The refused 5 must not have been kept and
  // delivered late.
  node->flags |= TORSACORE_PROGRAM_BOUND;
  TorsaCore_Value target = {};
  target.kind = TORSACORE_VALUE_KIND_INT;
  ASSERT_GE(dspctx_requestNodeValues(rig.instance.get(), node, inlet, &target), 1);
  EXPECT_EQ(target.i, 0);  // nothing was sent
  ASSERT_EQ(dspctx_setNodeValue(node, inlet, &five), TORSACORE_OK);
  ASSERT_GE(dspctx_requestNodeValues(rig.instance.get(), node, inlet, &target), 1);
  EXPECT_EQ(target.i, 5);

  // Engine 0 takes the value; 1 and -1 are both answered with "not ready" rather than "bad
  // argument".
  EXPECT_EQ(dspctx_setEngineValue(rig.instance.get(), 1, TORSACORE_ENGINE_VALUE_EDIT, &five), TORSACORE_E_NOT_READY);
  EXPECT_EQ(dspctx_setEngineValue(rig.instance.get(), -1, TORSACORE_ENGINE_VALUE_EDIT, &five), TORSACORE_E_NOT_READY);
  TorsaCore_Value one;
  dspflow_makeIntValue(&one, 1);
  EXPECT_EQ(dspctx_setEngineValue(rig.instance.get(), 0, TORSACORE_ENGINE_VALUE_EDIT, &one), TORSACORE_OK);

  // Dropping listeners forgets them; a node without any is left alone.
  TorsaCore_Value_Listener stale{};
  // The listener is a local object, so dropping it has to unlink it without freeing it.
  node->firstListener = &stale;
  dspctx_dropListeners(node);
  EXPECT_EQ(node->firstListener, nullptr);
  dspctx_dropListeners(node);
  EXPECT_EQ(node->firstListener, nullptr);

  TorsaCore_Output_Entry entry;
  EXPECT_EQ(dspflow_findNodeParam(rig.instance.get(), node, 868, &entry), TORSACORE_E_NOT_FOUND);
  int32_t choice = -1;
  // The result is the model's position in the node's choice list, here 2 for model 607; model 413
  // is not in that list.
  EXPECT_EQ(dspctx_findModelChoice(rig.instance.get(), flow->records[0].head.node, 607, &choice), TORSACORE_OK);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(dspctx_findModelChoice(rig.instance.get(), flow->records[0].head.node, 413, &choice),
            TORSACORE_E_NOT_FOUND);
}

// The routes and the mute go to the DSP node; a route out of range is
// refused before anything is written.
TEST(FlowAccess, RoutesAndMuteReachTheDspNode) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Dsp_Flow* flow = rig.dsp(1);
  // Asks the node itself for the value, so the checks show what arrived there and not just what
  // the flow remembers.
  auto word = [&rig, flow](int32_t which) {
    TorsaCore_Value target = {};
    target.kind = TORSACORE_VALUE_KIND_INT;
    EXPECT_GE(dspctx_requestNodeValues(rig.instance.get(), flow->node, flow->inlets[which], &target), 1);
    return target.i;
  };
  ASSERT_EQ(dspflow_setInputSource(&rig.host, flow, 0, 9), TORSACORE_OK);
  EXPECT_EQ(word(TORSACORE_DSP_INPUT_A), 9);
  // Source 9 appears as bit 2, so the mask is not indexed by the source number.
  EXPECT_EQ(flow->inputBits, 1u << 2);
  // Sources end at 16 and sinks at 12, so 17 and 13 are one too far; path 2 fails because the
  // paths are 0 and 1.
  EXPECT_EQ(dspflow_setInputSource(&rig.host, flow, 0, 17), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(dspflow_setOutputSink(&rig.host, flow, 1, 13), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(dspflow_setOutputSink(&rig.host, flow, 2, 0), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(word(TORSACORE_DSP_INPUT_A), 9);
  ASSERT_EQ(dspflow_setOutputSink(&rig.host, flow, 1, 12), TORSACORE_OK);
  EXPECT_EQ(word(TORSACORE_DSP_OUTPUT_B), 12);
  // The path and source are in range here; the call is refused because this flow does not belong
  // to the host.
  TorsaCore_Dsp_Flow stranger = {};
  EXPECT_EQ(dspflow_setInputSource(&rig.host, &stranger, 0, 1), TORSACORE_E_BAD_ARG);

  // Nested mutes reach the node once.
  ASSERT_EQ(dspflow_muteDsp(&rig.host, flow, true), TORSACORE_OK);
  EXPECT_EQ(word(TORSACORE_DSP_MUTE), 1);
  EXPECT_EQ(word(TORSACORE_DSP_OUTPUT_MUTE), 1);
  // Every mute needs its own unmute: after two mutes the first release still reads 1, and the
  // second brings it to 0.
  ASSERT_EQ(dspflow_muteDsp(&rig.host, flow, true), TORSACORE_OK);
  ASSERT_EQ(dspflow_setDspMuted(&rig.host, flow, false), TORSACORE_OK);
  EXPECT_EQ(word(TORSACORE_DSP_MUTE), 1);
  ASSERT_EQ(dspflow_setDspMuted(&rig.host, flow, false), TORSACORE_OK);
  EXPECT_EQ(word(TORSACORE_DSP_MUTE), 0);
  EXPECT_EQ(flow->muteCount, 0u);
}

}  // namespace
