/*
 * Checks the element-to-widget table with a list of cases used in two ways. A parameterized test
 * runs each case through K47SelectProductWidget and compares the answer. A separate coverage test
 * then walks the kinds and the table rows and demands a case for each, so the list and the table
 * have to grow together. The cases also probe near misses: ids just outside a run, wrong parents
 * and right ids under the wrong kind.
 */
#include "ui/factory/k47_product_widget_row.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/toolkit/core/zq_four_cc.h"

namespace {

using K = K47ElementKind;
using W = K47ProductWidget;

// One look-up and its expected answer; kNone states that no row may match.
struct Case {
  // Becomes the suffix of the generated test name, so it must be unique in the list and use only
  // letters, digits and underscores. That is why the id ML0: appears as ML0colon.
  const char* name;
  K kind;
  const char* id;  // four characters
  const char* parent;  // four characters, or "" for the top of a panel
  W expected;
};

// An empty text gives 0, which stands for no parent, or for id 0 in the tree case. Any other text
// must be a literal of exactly four characters, because the cast presents it to ZqFourCC as an
// array of five, terminator included.
uint32_t Code(const char* text) {
  if (!*text) return 0;
  return ZqFourCC(*reinterpret_cast<const char(*)[5]>(text));
}

// Runs are tested at their edges: ML00 and ML26 lie just outside the slots, and ML0: and ML1: fall
// in the gaps after a 9. Rows with a required parent have a case under that parent and at least
// one without it. The tree cases use both ends of the id range, since that row should take any id.
const Case kCases[] = {
    // Panels.
    {"vwpf", K::kPanel, "vwpf", "", W::kRenderDisableView},
    {"vwsb", K::kPanel, "vwsb", "MAIN", W::kRenderDisableView},
    {"vwmx", K::kPanel, "vwmx", "", W::kRenderDisableView},
    {"amvw", K::kPanel, "amvw", "", W::kRenderDisableView},
    {"popu", K::kPanel, "popu", "", W::kPopupPanel},
    {"stsb", K::kPanel, "stsb", "", W::kStatusBar},
    {"CABI", K::kPanel, "CABI", "vwpf", W::kCabinet},
    {"NEDLUnderTUNR", K::kPanel, "NEDL", "TUNR", W::kTunerNeedle},
    {"NEDLAtTheTop", K::kPanel, "NEDL", "", W::kNone},
    {"NEDLElsewhere", K::kPanel, "NEDL", "popu", W::kNone},
    {"NOTEUnderTUNR", K::kPanel, "NOTE", "TUNR", W::kTunerNote},
    {"NOTEAtTheTop", K::kPanel, "NOTE", "", W::kNone},
    {"STRBUnderTUNR", K::kPanel, "STRB", "TUNR", W::kTunerStrobe},
    {"STRBAtTheTop", K::kPanel, "STRB", "", W::kNone},
    {"PLNO", K::kPanel, "PLNO", "", W::kDelayNoteTooltip},
    {"PRNO", K::kPanel, "PRNO", "", W::kDelayNoteTooltip},
    {"imtr", K::kPanel, "imtr", "", W::kInputMeter},
    {"omtr", K::kPanel, "omtr", "", W::kOutputMeter},
    {"PanelOther", K::kPanel, "cont", "", W::kNone},
    {"PanelIdOfAnotherKind", K::kPanel, "CYCL", "", W::kNone},
    // Images.
    {"CHSL", K::kImage, "CHSL", "", W::kThreeWayToggle},
    {"MODE", K::kImage, "MODE", "", W::kThreeWayToggle},
    {"RMSZ", K::kImage, "RMSZ", "", W::kThreeWayToggle},
    {"thrb", K::kImage, "thrb", "", W::kAnimation},
    {"ImageOther", K::kImage, "note", "", W::kNone},
    // Toggles: three runs of learn slots.
    {"ML00", K::kToggle, "ML00", "", W::kNone},
    {"ML01", K::kToggle, "ML01", "", W::kMidiLearnSlot},
    {"ML09", K::kToggle, "ML09", "", W::kMidiLearnSlot},
    {"ML0colon", K::kToggle, "ML0:", "", W::kNone},
    {"ML10", K::kToggle, "ML10", "", W::kMidiLearnSlot},
    {"ML19", K::kToggle, "ML19", "", W::kMidiLearnSlot},
    {"ML1colon", K::kToggle, "ML1:", "", W::kNone},
    {"ML20", K::kToggle, "ML20", "", W::kMidiLearnSlot},
    {"ML25", K::kToggle, "ML25", "", W::kMidiLearnSlot},
    {"ML26", K::kToggle, "ML26", "", W::kNone},
    {"mlrn", K::kToggle, "mlrn", "", W::kMidiLearnToggle},
    {"ML01AsAPanel", K::kPanel, "ML01", "", W::kNone},
    // Push buttons.
    {"CYCL", K::kPushButton, "CYCL", "", W::kCyclePushButton},
    {"TAPB", K::kPushButton, "TAPB", "", W::kTapTempoButton},
    {"PushButtonOther", K::kPushButton, "bypa", "", W::kNone},
    // Radio buttons and groups.
    {"nrt0", K::kRadioButton, "nrt0", "", W::kNone},
    {"nrt1", K::kRadioButton, "nrt1", "nvrd", W::kPageRadioButton},
    {"nrt2", K::kRadioButton, "nrt2", "nvrd", W::kPageRadioButton},
    {"nrt3", K::kRadioButton, "nrt3", "nvrd", W::kPageRadioButton},
    {"nrt4", K::kRadioButton, "nrt4", "nvrd", W::kPageRadioButton},
    {"nrt5", K::kRadioButton, "nrt5", "nvrd", W::kNone},
    {"nvrd", K::kRadioGroup, "nvrd", "", W::kViewSelector},
    {"nvrdAsAButton", K::kRadioButton, "nvrd", "", W::kNone},
    // Knobs: only a variant's own hook builds one.
    {"POSI", K::kKnob, "POSI", "", W::kNone},
    // Sliders.
    {"cpin", K::kSlider, "cpin", "", W::kFillSliderFromZero},
    {"dcsl", K::kSlider, "dcsl", "", W::kFillSliderFromMinimum},
    {"thsl", K::kSlider, "thsl", "", W::kFillSliderFromMinimum},
    {"SliderOther", K::kSlider, "gain", "", W::kNone},
    // Trees: every one.
    {"TreeAnyId", K::kTree, "prst", "", W::kTree},
    {"TreeIdZero", K::kTree, "", "", W::kTree},
    {"TreeHighestId", K::kTree, "\xff\xff\xff\xff", "TUNR", W::kTree},
    // Custom elements.
    {"FLATInNOTE", K::kCustom, "FLAT", "NOTE", W::kNoteDeviationFlat},
    {"FLATOutsideNOTE", K::kCustom, "FLAT", "TUNR", W::kNone},
    {"FLATAtTheTop", K::kCustom, "FLAT", "", W::kNone},
    {"SHRPInNOTE", K::kCustom, "SHRP", "NOTE", W::kNoteDeviationSharp},
    {"SHRPOutsideNOTE", K::kCustom, "SHRP", "", W::kNone},
    {"TMIDInNEDL", K::kCustom, "TMID", "NEDL", W::kNeedleMiddle},
    {"TMIDOutsideNEDL", K::kCustom, "TMID", "NOTE", W::kNone},
    // Kinds with no product widget at all, even for product ids.
    {"ScrollablePanel", K::kScrollablePanel, "vwpf", "", W::kNone},
    {"ImageMenu", K::kImageMenu, "CHSL", "", W::kNone},
    {"XYPad", K::kXYPad, "cpin", "", W::kNone},
    {"StatusBar", K::kStatusBar, "stsb", "", W::kNone},
    {"Text", K::kText, "titl", "", W::kNone},
    {"TextEdit", K::kTextEdit, "name", "", W::kNone},
    {"NumberTextEdit", K::kNumberTextEdit, "bpm_", "", W::kNone},
    {"TextMenu", K::kTextMenu, "menu", "", W::kNone},
    {"ListBox", K::kListBox, "list", "", W::kNone},
    {"Table", K::kTable, "tabl", "", W::kNone},
    {"Grid", K::kGrid, "grid", "", W::kNone},
    {"UpDown", K::kUpDown, "updn", "", W::kNone},
    {"Script", K::kScript, "scrp", "", W::kNone},
    {"Reserved", K::kReserved, "popu", "", W::kNone},
};

// The fixture adds no state; it only gives the test its parameter type.
class ProductWidgetRowTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProductWidgetRowTest, SelectsTheRowOfItsKindIdAndParent) {
  const Case& c = GetParam();
  EXPECT_EQ(K47SelectProductWidget(c.kind, Code(c.id), Code(c.parent)), c.expected);
}

// The lambda replaces the default numeric suffixes with the case names, so a failure shows which
// element went wrong.
INSTANTIATE_TEST_SUITE_P(Rows, ProductWidgetRowTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Every slot is asked at least once, and every row of the table is reached
// by some case: a row added without a case fails here.
TEST(ProductWidgetRowCoverage, EveryKindAndEveryRowHasACase) {
  // Kinds are numbered from 1 to 24, so the array has one extra place and index 0 stays unused.
  // This lets the enum value serve directly as the index.
  bool kindSeen[kK47ElementKindCount + 1] = {};
  for (const Case& c : kCases) kindSeen[static_cast<int32_t>(c.kind)] = true;
  // EXPECT rather than ASSERT lets the loop continue, so one run lists all the kinds that lack a
  // case.
  for (int32_t k = 1; k <= kK47ElementKindCount; ++k) EXPECT_TRUE(kindSeen[k]) << "kind " << k;

  int32_t count = 0;
  // The rows come from the same table the look-up searches, so a new row is included here without
  // a change to the test.
  const K47ProductWidgetRow* rows = K47ProductWidgetRows(&count);
  for (int32_t r = 0; r < count; ++r) {
    bool reached = false;
    for (const Case& c : kCases) {
      const uint32_t id = Code(c.id);
      // Repeats the matching rule for one row on its own, without regard to the rows before it.
      // The expected widget must agree too, so a kNone case does not count as reaching a row: for
      // the FLAT row, FLATOutsideNOTE already fails on the parent, and FLATInNOTE is the case that
      // reaches it. If an earlier row with another widget took such an element first, this check
      // would still pass, but the parameterized test would fail for that case.
      reached |= c.kind == rows[r].kind && id >= rows[r].first && id <= rows[r].last &&
                 (rows[r].parent == 0 || rows[r].parent == Code(c.parent)) && c.expected == rows[r].widget;
    }
    // The number in the message is the row's zero-based position in the table.
    EXPECT_TRUE(reached) << "row " << r;
  }
}

}  // namespace
