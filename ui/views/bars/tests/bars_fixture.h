// The bars on the view rig: the drawer or the IO bar panel of the shared
// skin with its controller as the root controller, and status records
// written the way the processor writes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "plugin/vst3/shell/le_fields.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/bars/k47_io_bar_view_controller.h"
#include "ui/views/bars/k47_status_meters.h"
#include "ui/views/bars/k47_toolbar_view_controller.h"

class Bars : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rig.IsReady()); }

  template <class Controller>
  Controller* Bind(const char* panel) {
    ZqWidget* widget = rig.LoadPanel(panel);
    if (!widget) return nullptr;
    auto* controller = new Controller(&rig.App(), widget);
    rig.SetRootController(controller);
    rig.Bridge().ClearRecords();
    rig.Editor().hostEdits.clear();
    rig.ClearEvents();
    return controller;
  }
  K47ToolbarViewController* BindToolbar() { return Bind<K47ToolbarViewController>("app-view-toolbar.xml"); }
  K47IOBarViewController* BindIOBar() { return Bind<K47IOBarViewController>("app-iobar.xml"); }

  // One meter entry of the bridge's record: count, two levels, two clips.
  void WriteEntry(uint32_t at, int32_t channels, float level0, float level1, bool clip0 = false,
                  bool clip1 = false) {
    uint8_t* e = rig.Bridge().Status().bytes + at;
    QvLe::PutI32(e, channels);
    QvLe::PutF32(e + 4, level0);
    QvLe::PutF32(e + 8, level1);
    e[12] = clip0 ? 1 : 0;
    e[13] = clip1 ? 1 : 0;
  }
  void WriteInput(int32_t channels, float level0, float level1, bool clip0 = false, bool clip1 = false) {
    WriteEntry(kK47StatusInputMeterAt, channels, level0, level1, clip0, clip1);
  }
  void WriteOutput(int32_t channels, float level0, float level1, bool clip0 = false, bool clip1 = false) {
    WriteEntry(kK47StatusOutputMeterAt, channels, level0, level1, clip0, clip1);
  }

  std::vector<int32_t> Gestures(uint32_t id) {
    std::vector<int32_t> g;
    for (const K47BridgeSet& s : rig.Bridge().SetsOf(static_cast<int32_t>(id))) g.push_back(s.gesture);
    return g;
  }

  K47ViewRig rig;
};
