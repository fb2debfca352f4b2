// The parameter views on the view rig: the rig's test panel bound with rows
// of Vorn parameters, or a panel of the product's own with its table rows.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "gui/toolkit/core/zq_four_cc.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/param/k47_param_view_controller.h"

constexpr uint32_t kVolume = 0x1101;  // knb1, float, a hover field
constexpr uint32_t kBass = 0x1102;    // knb2, float, a plain field and a mirror
constexpr uint32_t kLevel = 0x801;    // sld1, the mixer's first level, type 3
constexpr uint32_t kBypass = 0x1100;  // tgl1, bool, no field
constexpr uint32_t kSwitch = 0x1202;  // LED2, bool

constexpr K47ControlRow RigRow(uint32_t id, const char (&control)[5], const char (&field)[5], uint32_t flags,
                               uint32_t second, uint32_t display) {
  return {id, ZqFourCC(control), ZqFourCC(field), flags, second, display, ZqFourCC("MLXX")};
}

const K47ControlRow kRigRows[] = {
    RigRow(kVolume, "knb1", "val1", 1, 0, 12),
    RigRow(kBass, "knb2", "val2", 0, ZqFourCC("mir2"), 12),
    RigRow(kLevel, "sld1", "txt1", 0, 0, 3),
    RigRow(kBypass, "tgl1", "xxxx", 0, 0, 0),
    RigRow(kSwitch, "LED2", "xxxx", 0, 0, 0),
};

class ParamView : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rig.IsReady()); }

  // The controller over panel, the root controller from here on; the
  // records of its first appearance are dropped.
  K47ParamViewController* Bind(const char* panel, uint32_t base, const K47ControlRow* rows, uint32_t count) {
    ZqWidget* widget = rig.LoadPanel(panel);
    if (!widget) return nullptr;
    auto* controller = new K47ParamViewController(&rig.App(), widget, base, rows, count);
    rig.SetRootController(controller);
    rig.Bridge().ClearRecords();
    rig.Editor().hostEdits.clear();
    rig.ClearEvents();
    return controller;
  }
  K47ParamViewController* BindRig(uint32_t base = K47ParamViewController::kNoGroup) {
    return Bind("rig-params.xml", base, kRigRows, sizeof(kRigRows) / sizeof(kRigRows[0]));
  }

  std::vector<int32_t> Gestures(uint32_t id) {
    std::vector<int32_t> g;
    for (const K47BridgeSet& s : rig.Bridge().SetsOf(static_cast<int32_t>(id))) g.push_back(s.gesture);
    return g;
  }

  K47ViewRig rig;
};
