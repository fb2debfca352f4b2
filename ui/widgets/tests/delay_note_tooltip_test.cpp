/*
 * Checks that the tooltip finds its note child when the skin is built and passes on values set
 * from then on.
 */
#include "ui/widgets/k47_delay_note_tooltip.h"

#include <gtest/gtest.h>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"

namespace {

TEST(DelayNoteTooltip, PassesItsValueToItsNoteImageOnceTheSkinIsBuilt) {
  K47DelayNoteTooltip tooltip(static_cast<int32_t>(ZqFourCC("PLNO")));
  tooltip.SetRange(0, 20, false);
  auto* note = new ZqPanelWidget(static_cast<int32_t>(ZqFourCC("note")));
  note->SetRange(0, 20, false);
  tooltip.AddChild(note, false);
  tooltip.SetValue(3, ZqFourCC("!pvc"), false);
  // The child is already there, but the tooltip has not looked it up yet, so the 3 stays with the
  // tooltip.
  EXPECT_EQ(note->GetValue(), 0);
  tooltip.OnWindowEvent(kZqWindowEventSkinBuilt);
  EXPECT_EQ(tooltip.GetNote(), note);
  tooltip.SetValue(7, ZqFourCC("!pvc"), false);
  EXPECT_EQ(note->GetValue(), 7);
  EXPECT_EQ(tooltip.GetValue(), 7);
}

}  // namespace
