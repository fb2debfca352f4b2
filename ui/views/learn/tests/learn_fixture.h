// The learn view on the view rig: a host panel with the editor's 'mlrn'
// switch holds the linked variant's first pedal panel, bound by a
// parameter view with its generated rows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/framework/qv_view_controller.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_window_port.h"
#include "ui/tables/k47_skin_entry_data.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/learn/k47_midi_learn_view_controller.h"
#include "ui/views/param/k47_param_view_controller.h"
#include "ui/widgets/k47_midi_learn_toggle.h"
#include "ui/widgets/k47_midi_learn_widget.h"

// SetUp swaps the placeholder 'hold' for the pedal's panel. The switch spans 1100 to 1160 across
// and the placeholder 0 to 600, so the two don't overlap.
inline const char kLearnHost[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<zq>
  <panel_widget id="host" left="0" top="0" width="1200" height="600">
    <toggle_widget id="mlrn" left="1100" top="4" width="60" height="24">
      <bg_color>0xFF2B2522</bg_color>
    </toggle_widget>
    <panel_widget id="hold" left="0" top="40" width="600" height="370"/>
  </panel_widget>
</zq>
)";

class LearnView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.IsReady());
    ASSERT_GT(kK47VariantTables.pedalCount, 0u);
    entry = kK47VariantTables.pedals[0];
    rig.WritePanel("learn-host.xml", kLearnHost);
    ZqWidget* host = rig.LoadPanel("learn-host.xml");
    ASSERT_NE(host, nullptr);
    ZqWidget* pedal = rig.LoadPanel(entry.skinFile);
    ASSERT_NE(pedal, nullptr);
    ZqWidget* hold = host->FindWidgetById(static_cast<int32_t>(ZqFourCC("hold")));
    // The placeholder is out of the tree after this but still exists, hence the delete that
    // follows.
    host->ReplaceChild(hold, pedal, false);
    delete hold;
    pedal->SetVisible(true, false);
    auto* top = new QvViewController(&rig.App(), host, true);
    params = new K47ParamViewController(&rig.App(), pedal, entry.selector, entry.rows, entry.rowCount);
    top->AddChild(params);
    rig.SetRootController(top);
    learn = params->GetLearnController();
    ASSERT_NE(learn, nullptr);
    // Two slots are the least the tests need, as some of them use Slot(1).
    ASSERT_GE(learn->GetLearnWidgetCount(), 2u);
    // Events from loading and binding are dropped, so the tests can count exactly what they cause
    // themselves.
    rig.ClearEvents();
  }

  // The n-th learnable parameter of the pedal (ascending ids).
  uint32_t Learnable(uint32_t n) const {
    // With slots at ids 3 and 7 and n = 1, id 3 compares 0 with 1 and moves on, then id 7 compares
    // 1 with 1 and is returned. If there are too few slots the result is 0, which the tests treat
    // as no parameter.
    uint32_t seen = 0;
    for (uint32_t id = 0; id < 0x10000; ++id) {
      if (learn->GetLearnWidget(id) && seen++ == n) return id;
    }
    return 0;
  }
  K47MidiLearnWidget* Slot(uint32_t n) const { return learn->GetLearnWidget(Learnable(n)); }

  // Press and release each get their own step, so the widget handles one before the other arrives.
  void ClickWidget(const ZqWidget* widget) {
    const ZqPoint at = K47ViewRig::CentreOf(widget);
    rig.MoveTo(at);
    rig.Port()->InjectButton(true, 1, at, 0);
    rig.Step();
    rig.Port()->InjectButton(false, 1, at, 0);
    rig.Step();
    // The next click is no double click.
    rig.Tick(ZqGetDoubleClickTime() + 10);
  }
  // Posts the same event the switch sends when clicked, without touching the switch's own value.
  void LearnMode(bool on) { rig.Post(35, QvVariant(on)); }

  K47ViewRig rig;
  K47SkinEntryData entry{};
  K47ParamViewController* params = nullptr;
  K47MidiLearnViewController* learn = nullptr;
};
