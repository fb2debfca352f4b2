/*
 * Copies, puts, clears and pastes model records through the clipboard entries of one instance,
 * then checks the record kind, the can-paste answers, the instance's slots and the reported
 * events. A record reaches the clipboard either by copying what stands at a position or by writing
 * a bare record of a chosen kind. The entries address positions while the flow layer addresses
 * slots: position 3 is slot 2. The event log outlives a single step, so a test clears it just
 * before the call whose events it inspects.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/images/preset_image.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"
#include "engine_rig.h"

namespace {

// rawEvents() builds its log on first use, so binding this reference during static initialisation
// works in whatever order the program's files are initialised.
std::vector<std::vector<uint8_t>>& g_events = enginerig::rawEvents();
using enginerig::eventWord;

struct Clipboard : enginerig::ListenedFixture {
  // Takes a slot number, not a position: place(2, 28) fills position 3. A failed ASSERT here
  // leaves only this helper, and the calling test runs on.
  void place(int32_t slot, int32_t catalogIndex) {
    TorsaCore_Model_Record model{};
    TorsaCore_Model_Ref ref{0, catalogIndex, -1};
    ASSERT_EQ(flow_parseModelRef(&ref, &model), TORSACORE_OK);
    const TorsaCore_Location at = {TORSACORE_LOC_SLOT, slot};
    ASSERT_EQ(flow_setModelAt(instance(), &at, &model, false), TORSACORE_OK);
  }
  // A record of the kind with nothing else in it.
  void put(int32_t kind) {
    TorsaCore_Image_Record r{};
    r.kind = kind;
    // The record starts zeroed, but 0 is a usable catalog index, so "nothing" has to be written as
    // -1.
    r.favourite = -1;
    r.primaryIndex = -1;
    r.branch.catalogIndex = -1;
    TorsaCore_Model_Params bytes{};
    ASSERT_EQ(image_writeRecord(&r, bytes.bytes, sizeof bytes.bytes), TORSACORE_OK);
    ASSERT_EQ(yq_putModelAndParametersOnClipboard(index, &bytes, sizeof bytes), TORSACORE_OK);
  }
  // The kind is the first four bytes of the record, wrapped in a vector so that eventWord can read
  // them. EXPECT is used because ASSERT cannot return from a function with a result.
  int32_t clipboardKind() {
    TorsaCore_Model_Params out{};
    EXPECT_EQ(yq_getClipboardModelAndParameters(index, &out, sizeof out), TORSACORE_OK);
    return eventWord(std::vector<uint8_t>(out.bytes, out.bytes + 4), 0);
  }
};

TEST_F(Clipboard, ANewClipboardHoldsKindZeroUntilCleared) {
  // Emptiness is a kind of its own: a new clipboard holds kind 0 and does not count as empty, and
  // only after clearing does the kind read 8.
  EXPECT_FALSE(yq_isClipboardEmpty(index));
  EXPECT_EQ(clipboardKind(), 0);
  ASSERT_EQ(yq_clearModelClipboard(index), TORSACORE_OK);
  EXPECT_TRUE(yq_isClipboardEmpty(index));
  EXPECT_EQ(clipboardKind(), 8);
  // An index without an instance answers false, the same as a clipboard that holds something.
  EXPECT_FALSE(yq_isClipboardEmpty(127));
}

TEST_F(Clipboard, BufferSizes) {
  TorsaCore_Model_Params record{};
  // A size one byte short of 458 is refused, while size 0 or a null record makes the put do
  // nothing. The get is stricter and treats a null buffer as a bad argument.
  EXPECT_EQ(yq_putModelAndParametersOnClipboard(index, &record, 457), TORSACORE_E_TOO_LONG);
  EXPECT_EQ(yq_putModelAndParametersOnClipboard(index, &record, 0), TORSACORE_NOTHING_DONE);
  EXPECT_EQ(yq_putModelAndParametersOnClipboard(index, nullptr, 458), TORSACORE_NOTHING_DONE);
  EXPECT_EQ(yq_getClipboardModelAndParameters(index, nullptr, 458), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_getClipboardModelAndParameters(index, &record, 457), TORSACORE_E_TOO_LONG);
  // Positions end at 39, the path B output of DSP 1, so 40 and -1 lie just outside the range.
  EXPECT_EQ(yq_copyModelToClipboard(index, 40), TORSACORE_E_BAD_POSITION);
  EXPECT_EQ(yq_canPasteModelFromClipboard(index, 40), TORSACORE_E_BAD_POSITION);
  EXPECT_EQ(yq_pasteModelFromClipboard(index, -1), TORSACORE_E_BAD_POSITION);
}

TEST_F(Clipboard, AnEmptyClipboardCannotBePastedButPastingItClears) {
  place(2, 28);
  ASSERT_EQ(yq_clearModelClipboard(index), TORSACORE_OK);
  EXPECT_EQ(yq_canPasteModelFromClipboard(index, 3), TORSACORE_E_WRONG_KIND);
  g_events.clear();
  // The can-paste answer does not predict this call: pasting an empty clipboard succeeds and
  // removes the block at the position.
  ASSERT_EQ(yq_pasteModelFromClipboard(index, 3), TORSACORE_OK);
  EXPECT_EQ(instance()->slots[2].blockIndex, -1);
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(eventWord(g_events[0], 4), 5);
  EXPECT_EQ(eventWord(g_events[0], 8), TORSACORE_EV_SLOT_CLEARED);
  // Offset 16 carries the position that was cleared, and offset 24 the catalog index of the block
  // that stood there.
  EXPECT_EQ(eventWord(g_events[0], 16), 3);
  EXPECT_EQ(eventWord(g_events[0], 24), 28);
}

TEST_F(Clipboard, ABlockCopiedAndPastedElsewhereKeepsItsParameters) {
  place(0, 28);
  TorsaCore_Param_Id id{-2, 2, 0};
  TorsaCore_Param_Value v{};
  v.type = 3;
  // 8.25 has an exact binary form, so the value read back can be compared with EXPECT_EQ.
  v.value.f = 8.25f;
  ASSERT_EQ(yq_setParameter(index, 1, &id, &v), TORSACORE_OK);
  ASSERT_EQ(yq_copyModelToClipboard(index, 1), TORSACORE_OK);
  EXPECT_EQ(clipboardKind(), 6);
  // A block record has kind 6 and does not fit position 0, a path input; here both the question
  // and the paste itself refuse.
  EXPECT_EQ(yq_canPasteModelFromClipboard(index, 0), TORSACORE_E_WRONG_KIND);
  EXPECT_EQ(yq_pasteModelFromClipboard(index, 0), TORSACORE_E_WRONG_KIND);
  EXPECT_EQ(yq_canPasteModelFromClipboard(index, 25), TORSACORE_OK);  // DSP 1, slot 20
  g_events.clear();
  ASSERT_EQ(yq_pasteModelFromClipboard(index, 25), TORSACORE_OK);
  EXPECT_EQ(instance()->slots[20].model.primaryIndex, 28);
  TorsaCore_Param_Value back{};
  ASSERT_EQ(yq_getParameter(index, 25, &id, &back), TORSACORE_OK);
  const float got = back.value.f;
  EXPECT_EQ(got, 8.25f);
  ASSERT_FALSE(g_events.empty());
  // Only the last event is checked, so the paste may report others before the model-set event.
  EXPECT_EQ(eventWord(g_events.back(), 8), TORSACORE_EV_MODEL_SET);
  EXPECT_EQ(eventWord(g_events.back(), 16), 25);
  EXPECT_EQ(g_events.back()[20], 255);
}

TEST_F(Clipboard, PartsOfPathBEnds) {
  // The split copied alone from DSP 0's path B input.
  ASSERT_EQ(yq_copyModelSlotToClipboard(index, 10, 1), TORSACORE_OK);
  EXPECT_EQ(clipboardKind(), 4);
  // Position 30 is the same path end on DSP 1, 20 positions further on. Part 1 there means the
  // split and part 2 the input, so a split record fits part 1 but not part 2.
  EXPECT_EQ(yq_canPasteModelFromClipboard(index, 30), TORSACORE_OK);
  EXPECT_EQ(yq_canPasteModelSlotFromClipboard(index, 30, 2), TORSACORE_E_WRONG_KIND);
  EXPECT_EQ(yq_canPasteModelSlotFromClipboard(index, 30, 1), TORSACORE_OK);
  ASSERT_EQ(yq_copyModelSlotToClipboard(index, 10, 2), TORSACORE_OK);
  EXPECT_EQ(clipboardKind(), 0);
  ASSERT_EQ(yq_copyModelSlotToClipboard(index, 39, 0), TORSACORE_OK);
  EXPECT_EQ(clipboardKind(), 3);

  // Record kind, location (by position) and part -> the can-paste answer.
  struct Case {
    // For example, kind 4, a split alone, fits position 10 as part 1 but not as part 2, and is
    // refused at position 0. Kind 5 fits the path B output at 19 but not the path A output at 9.
    // Kind 6, a block, is refused at a path end, and kind 0, an input, at block position 1.
    int32_t kind, position;
    uint8_t part;
    TorsaCore_Result result;
  } cases[] = {
      {0, 0, 0, TORSACORE_OK},   {2, 0, 0, TORSACORE_OK},   {4, 0, 0, TORSACORE_E_WRONG_KIND},
      {1, 0, 0, TORSACORE_E_WRONG_KIND},                     {1, 9, 0, TORSACORE_OK},
      {5, 9, 0, TORSACORE_E_WRONG_KIND},                     {5, 19, 0, TORSACORE_OK},
      {5, 19, 1, TORSACORE_OK},  {5, 19, 2, TORSACORE_E_WRONG_KIND},                  {3, 19, 1, TORSACORE_E_WRONG_KIND},
      {3, 19, 2, TORSACORE_OK},  {1, 19, 7, TORSACORE_OK},  {4, 10, 1, TORSACORE_OK},
      {4, 10, 2, TORSACORE_E_WRONG_KIND},                    {0, 10, 1, TORSACORE_E_WRONG_KIND},
      {0, 10, 2, TORSACORE_OK},  {2, 30, 0, TORSACORE_OK},  {6, 10, 0, TORSACORE_E_WRONG_KIND},
      {0, 1, 0, TORSACORE_E_WRONG_KIND},
  };
  // Each pass puts a fresh record on the clipboard, so the order of the cases does not matter.
  for (const Case& c : cases) {
    put(c.kind);
    EXPECT_EQ(yq_canPasteModelSlotFromClipboard(index, c.position, c.part), c.result)
        << "kind " << c.kind << " at " << c.position << " part " << int(c.part);
  }
}

TEST_F(Clipboard, AnInputRecordPastedSetsTheSource) {
  ASSERT_GE(yq_setInputSource(index, 0, 5), 0);
  ASSERT_EQ(yq_copyModelToClipboard(index, 0), TORSACORE_OK);
  // The source is changed between copy and paste, so the 5 read at the end can only have come from
  // the clipboard.
  ASSERT_GE(yq_setInputSource(index, 0, 1), 0);
  ASSERT_EQ(yq_pasteModelFromClipboard(index, 0), TORSACORE_OK);
  int32_t source = -1;
  const TorsaCore_Location input = {TORSACORE_LOC_INPUT, 0};
  ASSERT_EQ(flow_readInputSource(instance(), &input, &source), TORSACORE_OK);
  EXPECT_EQ(source, 5);
}

}  // namespace
