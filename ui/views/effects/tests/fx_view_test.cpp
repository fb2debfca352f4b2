/*
 * Checks the stompbox and post-effect pages on a view rig whose bridge supplies parameter values
 * and records what is read. Each test opens a page as the root controller, then changes a widget
 * or a bridge value or posts an event, and looks at the widgets or recorded reads that follow. The
 * delay tests build on the same fixture by finding the stereo delay among the post slots. Some
 * expectations depend on the variant in use.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_knob_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "plugin/core/params/param_descriptors.h"
#include "plugin/core/params/variant_data.h"
#include "ui/tables/k47_skin_entry_data.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/effects/k47_delay_fx_view_controller.h"
#include "ui/views/effects/k47_fx_view_controller.h"
#include "ui/views/learn/k47_midi_learn_view_controller.h"
#include "ui/widgets/k47_delay_note_tooltip.h"
#include "ui/widgets/k47_midi_learn_widget.h"
#include "ui/widgets/k47_render_disable_view.h"

namespace {

class FXView : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rig.IsReady()); }

  // The page of mode as the root controller; slot missing loses its
  // placeholder first.
  K47FXViewController* Open(uint8_t mode, int32_t missing = -1) {
    ZqWidget* page = rig.LoadPanel(mode == 0 ? "app-view-stompboxes.xml" : "app-view-postfx.xml");
    if (!page) return nullptr;
    if (missing >= 0) {
      const K47SkinEntryData* table = mode == 0 ? kK47VariantTables.pedals : kK47VariantTables.posts;
      ZqWidget* placeholder = page->FindWidgetById(static_cast<int32_t>(table[missing].placeholder));
      if (placeholder) {
        // This must happen before the controller is made, since placeholders are replaced only in
        // its constructor.
        placeholder->RemoveFromParent();
        delete placeholder;
      }
    }
    auto* fx = new K47FXViewController(&rig.App(), page, mode);
    rig.SetRootController(fx);
    // Reads and events from setting up the page are cleared, so later counts start at zero.
    rig.Bridge().ClearRecords();
    rig.ClearEvents();
    return fx;
  }
  size_t GroupReads(uint32_t base) {
    size_t n = 0;
    for (const K47BridgeGroupRequest& r : rig.Bridge().GroupRequests())
      n += r.group == static_cast<int32_t>(base);
    return n;
  }

  // The slot's values were read: its group, or its first control alone.
  bool Refreshed(const K47SkinEntryData& entry) {
    if (GroupReads(entry.selector) > 0) return true;
    const auto& reads = rig.Bridge().Reads();
    return std::find(reads.begin(), reads.end(), static_cast<int32_t>(entry.rows[0].paramId)) != reads.end();
  }

  K47ViewRig rig;
};

TEST_F(FXView, EveryPedalSlotOfTheVariantHoldsItsPanel) {
  const std::string variant = QvVariantRecord().productName;
  K47FXViewController* stomp = Open(0);
  ASSERT_NE(stomp, nullptr);
  // Vorn is expected to fill all four slots; for any other variant the last one stays unused.
  EXPECT_EQ(stomp->GetSlotCount(), variant == "Vorn" ? 4u : 3u);
  for (uint32_t i = 0; i < stomp->GetSlotCount(); ++i) {
    ASSERT_NE(stomp->GetSlot(i), nullptr) << i;
    EXPECT_EQ(stomp->GetSlot(i)->GetGroupBase(), kK47VariantTables.pedals[i].selector);
  }
}

// A knob's second widget is a text readout: it shows the knob's value text
// once bound and after a host change, never the skin's placeholder.
class FXReadout : public FXView, public ::testing::WithParamInterface<uint8_t> {};

// Goes through each table row that names a second widget and keeps those where it is a text
// widget. The readout is compared with the knob's own formatted text, once after opening and again
// after the host sets the parameter to its maximum.
TEST_P(FXReadout, AKnobsTextReadoutShowsItsValue) {
  const uint8_t mode = GetParam();
  const std::string variant = QvVariantRecord().productName;
  K47FXViewController* fx = Open(mode);
  ASSERT_NE(fx, nullptr);
  const K47SkinEntryData* table = mode == 0 ? kK47VariantTables.pedals : kK47VariantTables.posts;
  size_t readouts = 0;
  for (uint32_t i = 0; i < fx->GetSlotCount(); ++i) {
    ZqWidget* panel = fx->GetSlot(i)->GetWidget();
    for (uint32_t r = 0; r < table[i].rowCount; ++r) {
      const K47ControlRow& row = table[i].rows[r];
      auto* readout = dynamic_cast<ZqTextWidget*>(
          row.secondWidgetId ? panel->FindWidgetById(static_cast<int32_t>(row.secondWidgetId)) : nullptr);
      if (!readout) continue;
      ++readouts;
      ZqWidget* knob = panel->FindWidgetById(static_cast<int32_t>(row.controlId));
      ASSERT_NE(knob, nullptr);
      auto shown = [&] {
        char text[kZqValueTextSize];
        knob->FormatValue(text, true);
        return std::string(text);
      };
      EXPECT_EQ(readout->GetText(), shown());
      EXPECT_STRNE(readout->GetText(), "Text Label");
      const QvParamDescriptor* d = QvFindParamDescriptor(row.paramId, false, -1, -1, nullptr, nullptr);
      ASSERT_NE(d, nullptr);
      const std::string before = readout->GetText();
      rig.HostChange(static_cast<int32_t>(row.paramId), d->max);
      EXPECT_EQ(readout->GetText(), shown());
      // Guards against a readout and knob that both stay unchanged, which would still agree with
      // each other.
      EXPECT_NE(readout->GetText(), before) << "the maximum reads otherwise than the default";
    }
  }
  // Kesh's Gravel Drive pedal and Ulvo's Hall of Glass post effect.
  const bool one = (variant == "Kesh" && mode == 0) || (variant == "Ulvo" && mode == 1);
  // The count keeps the loop from passing without having checked a readout, and shows when a skin
  // gains or loses one.
  EXPECT_EQ(readouts, one ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Pages, FXReadout, ::testing::Values(uint8_t{0}, uint8_t{1}));

TEST_F(FXView, TheDelayUnitGetsTheDelayController) {
  K47FXViewController* post = Open(1);
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->GetSlotCount(), 2u);
  int delays = 0;
  for (uint32_t i = 0; i < 2; ++i) {
    ASSERT_NE(post->GetSlot(i), nullptr);
    const bool delay = dynamic_cast<K47DelayFXViewController*>(post->GetSlot(i)) != nullptr;
    const uint32_t base = post->GetSlot(i)->GetGroupBase();
    // The delay class must appear exactly where the group is a stereo delay, so a wrong class
    // fails in either direction.
    EXPECT_EQ(delay, base == 0x3100 || base == 0x3200 || base == 0x3400) << base;
    delays += delay;
  }
  EXPECT_EQ(delays, 1);
}

// Slot 1 loses its placeholder, so no panel is loaded for it and its pointer stays null. The
// preset change must pass over it without stopping the refresh of the later slots, and no value of
// the missing pedal may be read.
TEST_F(FXView, APedalWithoutItsPlaceholderLeavesItsSlotEmptyAndTheOthersRefresh) {
  K47FXViewController* stomp = Open(0, 1);
  ASSERT_NE(stomp, nullptr);
  EXPECT_EQ(stomp->GetSlot(1), nullptr);
  rig.PresetChanged();
  for (uint32_t i = 0; i < stomp->GetSlotCount(); ++i) {
    if (i == 1) continue;
    ASSERT_NE(stomp->GetSlot(i), nullptr);
    EXPECT_TRUE(Refreshed(kK47VariantTables.pedals[i])) << i;
  }
  EXPECT_FALSE(Refreshed(kK47VariantTables.pedals[1]));
}

// The page's mode, its own bypass parameter and the other section's, which must have no effect.
struct BypassCase {
  uint8_t mode;
  int32_t bypass;
  int32_t other;
};

class FXBypass : public FXView, public ::testing::WithParamInterface<BypassCase> {};

TEST_P(FXBypass, ThePageDimsWhileItsSectionIsBypassed) {
  const BypassCase c = GetParam();
  K47FXViewController* fx = Open(c.mode);
  ASSERT_NE(fx, nullptr);
  auto* page = dynamic_cast<K47RenderDisableView*>(fx->GetWidget());
  ASSERT_NE(page, nullptr);
  // The other section's bypass comes first: the page must stay bright although that parameter is
  // on.
  rig.Bridge().SetValue(c.other, K47Bool(true));
  rig.Post(31, QvVariant(static_cast<uint32_t>(c.other)));
  EXPECT_FALSE(page->dimmed);
  rig.Bridge().SetValue(c.bypass, K47Bool(true));
  rig.Post(31, QvVariant(static_cast<uint32_t>(c.bypass)));
  EXPECT_TRUE(page->dimmed);
  // The bridge was last given true for the bypass, so the page can only brighten if the controller
  // takes the value from the event itself.
  QvVariant off;
  off.MakeDictionary();
  off.Member("paramID") = QvVariant(c.bypass);
  off.Member("value") = QvVariant(false);
  off.Member("source") = QvVariant(int32_t{0});
  rig.Post(24, off);
  EXPECT_FALSE(page->dimmed);
}

INSTANTIATE_TEST_SUITE_P(Pages, FXBypass,
                         ::testing::Values(BypassCase{0, 0xC00, 0xC03}, BypassCase{1, 0xC03, 0xC00}));

// The post page's stereo delay.
class DelayView : public FXView {
 protected:
  // Finds the delay in whichever post slot holds it and checks the controls that the tests use
  // without a null check of their own.
  void SetUp() override {
    FXView::SetUp();
    K47FXViewController* post = Open(1);
    ASSERT_NE(post, nullptr);
    for (uint32_t i = 0; i < 2 && !delay; ++i)
      delay = dynamic_cast<K47DelayFXViewController*>(post->GetSlot(i));
    ASSERT_NE(delay, nullptr);
    base = delay->GetGroupBase();
    ASSERT_NE(delay->GetLinkSwitch(), nullptr);
    ASSERT_NE(delay->GetTimeKnob(true), nullptr);
    ASSERT_NE(delay->GetTimeKnob(false), nullptr);
    ASSERT_NE(delay->GetSyncSelector(true), nullptr);
    ASSERT_NE(delay->GetSyncSelector(false), nullptr);
    ASSERT_NE(delay->GetNoteKnob(true), nullptr);
  }
  // Takes an offset within the delay's group, so the tests work for whichever group the variant
  // has.
  ZqWidget* Control(uint32_t offset) const { return delay->GetBoundControl(base + offset); }
  void UserSets(ZqWidget* control, int32_t value) {
    control->SetValue(value, kZqNotifyUserValueChange, true);
  }

  K47DelayFXViewController* delay = nullptr;
  uint32_t base = 0;
};

TEST_F(DelayView, AMonoOutputDisablesSpreadAndModeInEveryMode) {
  // The second count is the output's; one channel there disables both controls whatever the mode.
  rig.Bridge().SetChannelCounts(2, 1);
  ZqWidget* spread = Control(0x0A);
  ASSERT_NE(spread, nullptr);
  ZqWidget* mode = rig.Find("MODE");
  ASSERT_NE(mode, nullptr);
  for (int32_t m : {0, 1}) {
    delay->ApplyMode(m);
    EXPECT_FALSE(spread->IsEnabledInTree(false)) << m;
    EXPECT_FALSE(mode->IsEnabledInTree(false)) << m;
  }
  // With two output channels the mode decides again: spread in mode 0, the right side in mode 1.
  rig.Bridge().SetChannelCounts(2, 2);
  delay->ApplyMode(0);
  EXPECT_TRUE(spread->IsEnabledInTree(false));
  EXPECT_FALSE(delay->GetTimeKnob(false)->IsEnabledInTree(false));
  delay->ApplyMode(1);
  EXPECT_FALSE(spread->IsEnabledInTree(false));
  EXPECT_TRUE(delay->GetTimeKnob(false)->IsEnabledInTree(false));
}

TEST_F(DelayView, TheLinkCopiesTheLeftSideAndMirrorsOnlyLeftChanges) {
  delay->ApplyMode(1);
  ZqWidget* leftTime = Control(0x03);
  ZqWidget* rightTime = Control(0x06);
  ZqWidget* leftSync = Control(0x04);
  ZqWidget* rightSync = Control(0x07);
  ZqWidget* leftNote = Control(0x05);
  ZqWidget* rightNote = Control(0x08);
  ASSERT_TRUE(leftTime && rightTime && leftSync && rightSync && leftNote && rightNote);
  // The times and syncs of the two sides are made to differ before linking, so that their equal
  // values afterwards come from the copy.
  leftTime->SetValue(leftTime->GetMaximum() / 3, kZqNotifyProgramValueChange, false);
  leftSync->SetValue(1, kZqNotifyProgramValueChange, false);
  leftNote->SetValue(4, kZqNotifyProgramValueChange, false);
  rightTime->SetValue(0, kZqNotifyProgramValueChange, false);
  rightSync->SetValue(0, kZqNotifyProgramValueChange, false);
  UserSets(delay->GetLinkSwitch(), 1);
  EXPECT_EQ(rightTime->GetValue(), leftTime->GetValue());
  EXPECT_EQ(rightSync->GetValue(), 1);
  EXPECT_EQ(rightNote->GetValue(), 4);
  UserSets(leftTime, leftTime->GetMaximum() / 2);
  EXPECT_EQ(rightTime->GetValue(), leftTime->GetMaximum() / 2);
  // A right change is allowed but goes nowhere: the left keeps its half of the maximum.
  UserSets(rightTime, 0);
  EXPECT_EQ(leftTime->GetValue(), leftTime->GetMaximum() / 2);
}

TEST_F(DelayView, WhileLinkedHostChangesOfTheRightSideAreDropped) {
  delay->ApplyMode(1);
  ZqWidget* rightSync = Control(0x07);
  // Linking copies this 0 to the right, so the host's 1 would show if it got through.
  Control(0x04)->SetValue(0, kZqNotifyProgramValueChange, false);
  UserSets(delay->GetLinkSwitch(), 1);
  ASSERT_EQ(rightSync->GetValue(), 0);
  rig.HostChange(static_cast<int32_t>(base + 0x07), K47Int(1));
  EXPECT_EQ(rightSync->GetValue(), 0);
  // The same host change once more without the link, to show that the link alone held it back.
  UserSets(delay->GetLinkSwitch(), 0);
  rig.HostChange(static_cast<int32_t>(base + 0x07), K47Int(1));
  EXPECT_EQ(rightSync->GetValue(), 1);
}

struct SyncCase {
  int32_t type;
  int32_t maximum;
  uint32_t image;
};

class DelaySync : public DelayView, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(DelaySync, TheNoteKnobTakesTheTypesRangeAndPicture) {
  const SyncCase c = GetParam();
  ZqKnobWidget* note = delay->GetNoteKnob(true);
  // A note tooltip beside the knob, as a skin may give it.
  auto* tooltip = new K47DelayNoteTooltip(static_cast<int32_t>(ZqFourCC("ntip")));
  auto* picture = new ZqImageWidget(static_cast<int32_t>(ZqFourCC("note")), ZqRect(0, 0, 20, 20), 1.0f, 0);
  tooltip->AddChild(picture, false);
  // Sent by hand, as this tooltip is not built from a skin; ApplySync changes the picture only if
  // GetNote returns one.
  tooltip->OnWindowEvent(kZqWindowEventSkinBuilt);
  delay->GetWidget()->AddChild(tooltip, false);
  // ApplySync looks for the tooltip only at the note knob's value link.
  note->SetValueLink(tooltip);
  delay->ApplySync(true, c.type);
  EXPECT_EQ(note->GetMinimum(), 0);
  EXPECT_EQ(note->GetMaximum(), c.maximum);
  EXPECT_TRUE(note->IsVisibleInTree(false));
  EXPECT_FALSE(delay->GetTimeKnob(true)->IsVisibleInTree(false));
  EXPECT_EQ(picture->GetImage(), ZqImageDB::Instance()->GetImage(c.image));
  // The learn slots follow the knob shown.
  K47MidiLearnViewController* learn = delay->GetLearnController();
  ASSERT_NE(learn, nullptr);
  // A panel may lack one of the two slots, so each is checked only if present, and at least one
  // has to exist.
  K47MidiLearnWidget* timeSlot = learn->GetLearnWidget(base + 0x03);
  K47MidiLearnWidget* noteSlot = learn->GetLearnWidget(base + 0x05);
  if (timeSlot) {
    EXPECT_FALSE(timeSlot->IsVisibleInTree(false));
  }
  if (noteSlot) {
    EXPECT_TRUE(noteSlot->IsVisibleInTree(false));
  }
  EXPECT_TRUE(timeSlot || noteSlot);
  delay->ApplySync(true, 0);
  EXPECT_TRUE(delay->GetTimeKnob(true)->IsVisibleInTree(false));
  EXPECT_FALSE(note->IsVisibleInTree(false));
}

INSTANTIATE_TEST_SUITE_P(Types, DelaySync,
                         ::testing::Values(SyncCase{1, 6, 46}, SyncCase{2, 5, 47}, SyncCase{3, 5, 45}));

// No widget is touched directly: the host value must reach the selector, whose change then leads
// to ApplySync, where type 2 gives a top of 5.
TEST_F(DelayView, AHostSyncChangeSwapsTheKnobs) {
  rig.HostChange(static_cast<int32_t>(base + 0x04), K47Int(2));
  EXPECT_FALSE(delay->GetTimeKnob(true)->IsVisibleInTree(false));
  EXPECT_TRUE(delay->GetNoteKnob(true)->IsVisibleInTree(false));
  EXPECT_EQ(delay->GetNoteKnob(true)->GetMaximum(), 5);
}

TEST_F(DelayView, OnlyALinkParameterReReadsTheRightSide) {
  // Counts single reads of the right time, sync and note, at offsets 6, 7 and 8.
  auto rightReads = [&] {
    const auto& reads = rig.Bridge().Reads();
    return std::count_if(reads.begin(), reads.end(), [&](int32_t id) {
      return id == static_cast<int32_t>(base + 6) || id == static_cast<int32_t>(base + 7) ||
             id == static_cast<int32_t>(base + 8);
    });
  };
  // The low byte is the link's offset, but 0x3300 is no stereo delay group, so nothing on the
  // right is read.
  rig.Post(31, QvVariant(static_cast<uint32_t>(0x3309)));
  EXPECT_EQ(rightReads(), 0);
  rig.Post(31, QvVariant(static_cast<uint32_t>(base + 9)));
  EXPECT_EQ(rightReads(), 3);
}

}  // namespace
