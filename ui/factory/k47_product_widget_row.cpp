/*
 * Holds the constant table that ties skin elements to product widgets, and searches it from top to
 * bottom. A row matches when the kind is equal, the id lies within its inclusive range and its
 * parent condition holds. The table is built at compile time and does not change, so look-ups have
 * no side effects and need no set-up.
 */
#include "ui/factory/k47_product_widget_row.h"

#include "gui/toolkit/core/zq_four_cc.h"

namespace {

using K = K47ElementKind;
using W = K47ProductWidget;

// Zero doubles as the wildcard in a row and as the parent id of an element at the top, so a row
// cannot demand that an element be at the top.
constexpr uint32_t kAnyParent = 0;
constexpr uint32_t kTuner = ZqFourCC("TUNR");

// The reference to a five-character array makes the compiler reject codes that are not four
// characters plus the terminator. First and last are the same code, so the range holds one id.
constexpr K47ProductWidgetRow One(K kind, const char (&id)[5], uint32_t parent, W widget) {
  return {kind, ZqFourCC(id), ZqFourCC(id), parent, widget};
}
constexpr K47ProductWidgetRow Run(K kind, const char (&first)[5], const char (&last)[5], W widget) {
  return {kind, ZqFourCC(first), ZqFourCC(last), kAnyParent, widget};
}

// No two rows of the same kind overlap at present, so their order does not affect results; with
// overlapping rows the earlier one would win. The learn slots cover 9 + 10 + 6 = 25 codes. The
// tree row is spelled out because it spans every 32-bit id, including 0, instead of named codes.
constexpr K47ProductWidgetRow kRows[] = {
    One(K::kPanel, "vwpf", kAnyParent, W::kRenderDisableView),
    One(K::kPanel, "vwsb", kAnyParent, W::kRenderDisableView),
    One(K::kPanel, "vwmx", kAnyParent, W::kRenderDisableView),
    One(K::kPanel, "amvw", kAnyParent, W::kRenderDisableView),
    One(K::kPanel, "popu", kAnyParent, W::kPopupPanel),
    One(K::kPanel, "stsb", kAnyParent, W::kStatusBar),
    One(K::kPanel, "CABI", kAnyParent, W::kCabinet),
    One(K::kPanel, "NEDL", kTuner, W::kTunerNeedle),
    One(K::kPanel, "NOTE", kTuner, W::kTunerNote),
    One(K::kPanel, "STRB", kTuner, W::kTunerStrobe),
    One(K::kPanel, "PLNO", kAnyParent, W::kDelayNoteTooltip),
    One(K::kPanel, "PRNO", kAnyParent, W::kDelayNoteTooltip),
    One(K::kPanel, "imtr", kAnyParent, W::kInputMeter),
    One(K::kPanel, "omtr", kAnyParent, W::kOutputMeter),
    One(K::kImage, "CHSL", kAnyParent, W::kThreeWayToggle),
    One(K::kImage, "MODE", kAnyParent, W::kThreeWayToggle),
    One(K::kImage, "RMSZ", kAnyParent, W::kThreeWayToggle),
    One(K::kImage, "thrb", kAnyParent, W::kAnimation),
    // Three runs, so that the codes between '9' and the next ten ('ML0:'
    // and its like) are no slots.
    Run(K::kToggle, "ML01", "ML09", W::kMidiLearnSlot),
    Run(K::kToggle, "ML10", "ML19", W::kMidiLearnSlot),
    Run(K::kToggle, "ML20", "ML25", W::kMidiLearnSlot),
    One(K::kToggle, "mlrn", kAnyParent, W::kMidiLearnToggle),
    One(K::kPushButton, "CYCL", kAnyParent, W::kCyclePushButton),
    One(K::kPushButton, "TAPB", kAnyParent, W::kTapTempoButton),
    Run(K::kRadioButton, "nrt1", "nrt4", W::kPageRadioButton),
    One(K::kRadioGroup, "nvrd", kAnyParent, W::kViewSelector),
    One(K::kSlider, "cpin", kAnyParent, W::kFillSliderFromZero),
    One(K::kSlider, "dcsl", kAnyParent, W::kFillSliderFromMinimum),
    One(K::kSlider, "thsl", kAnyParent, W::kFillSliderFromMinimum),
    {K::kTree, 0, 0xFFFFFFFFu, kAnyParent, W::kTree},
    One(K::kCustom, "FLAT", ZqFourCC("NOTE"), W::kNoteDeviationFlat),
    One(K::kCustom, "SHRP", ZqFourCC("NOTE"), W::kNoteDeviationSharp),
    One(K::kCustom, "TMID", ZqFourCC("NEDL"), W::kNeedleMiddle),
};

}  // namespace

// The pointer refers to static storage and must not be freed. The count is written
// unconditionally, so it needs a valid address.
const K47ProductWidgetRow* K47ProductWidgetRows(int32_t* count) {
  *count = static_cast<int32_t>(sizeof(kRows) / sizeof(kRows[0]));
  return kRows;
}

K47ProductWidget K47SelectProductWidget(K47ElementKind kind, uint32_t id, uint32_t parentId) {
  for (const K47ProductWidgetRow& row : kRows) {
    // For a NEDL panel with parent 0, kind and id match but the row asks for TUNR, so the search
    // goes on and ends in kNone. Under TUNR the same panel gives kTunerNeedle.
    if (row.kind == kind && id >= row.first && id <= row.last && (row.parent == kAnyParent || row.parent == parentId)) {
      return row.widget;
    }
  }
  return W::kNone;
}
