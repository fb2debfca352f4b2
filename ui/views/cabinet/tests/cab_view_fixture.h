// The cabinet view on the view rig: the real cabinet/mixer page at the
// root, a page controller over it and the cabinet view over its 'cabv', as
// the mixer view will create it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/product/qv_product_events.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/zq_grid_widget.h"
#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "gui/widgets/zq_xy_widget.h"
#include "plugin/core/params/param_defaults.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/cabinet/k47_cab_view_controller.h"
#include "ui/widgets/k47_cab_widget.h"

constexpr int32_t kCab = 0xB01;

class CabView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.IsReady());
    BeforeLoad();
    ZqWidget* page = rig.LoadPanel("app-view-cabir-mixer.xml");
    ASSERT_NE(page, nullptr);
    ZqWidget* cabv = page->FindWidgetById(static_cast<int32_t>(ZqFourCC("cabv")));
    ASSERT_NE(cabv, nullptr);
    auto* pageController =
        new K47ParamViewController(&rig.App(), page, K47ParamViewController::kNoGroup, nullptr, 0);
    view = new K47CabViewController(&rig.App(), cabv);
    pageController->AddChild(view);
    rig.SetRootController(pageController);
    // The page in the main window's place, with room below for the picker.
    rig.Root()->SetBounds(ZqRect(0, 0, K47ViewRig::kWidth, K47ViewRig::kHeight), false);
    view->ViewWillAppear();
    rig.Step();
    Forget();
  }
  // A test's own panels go into the skin folder here.
  virtual void BeforeLoad() {}

  void Forget() {
    rig.Bridge().ClearRecords();
    rig.Editor().hostEdits.clear();
    rig.ClearEvents();
  }
  std::vector<int32_t> Gestures(int32_t id) {
    std::vector<int32_t> g;
    for (const K47BridgeSet& s : rig.Bridge().SetsOf(id)) g.push_back(s.gesture);
    return g;
  }
  std::vector<std::string> StatusTexts() {
    std::vector<std::string> texts;
    for (const QvUIEvent& e : rig.EventsOf(kQvEventStatusMessage)) {
      texts.push_back(e.payload.MemberConst("text").ToString().CStr());
    }
    return texts;
  }
  // A store change the view hears of as the mixer strips tell it.
  void Change(int32_t id, const TorsaCore_Param_Value& value) {
    rig.Bridge().SetValue(id, value);
    view->RefreshCabinet();
    rig.Step();
  }
  ZqXYWidget* Pad(int32_t channel) { return view->GetPad(channel); }
  // The pad's thumb hot spot in window coordinates.
  ZqPoint ThumbPoint(int32_t channel) {
    ZqXYWidget* pad = Pad(channel);
    const ZqRect r = pad->GetThumbRect();
    const ZqPoint origin = pad->GetRectRelativeTo(nullptr).TopLeft();
    const ZqPoint spot = pad->GetThumbHotSpot();
    return ZqPoint(origin.x + r.left + spot.x, origin.y + r.top + spot.y);
  }
  // A widget by an id held in a table.
  ZqWidget* ById(const char* id) {
    const auto code = static_cast<uint32_t>(static_cast<uint8_t>(id[0])) << 24 |
                      static_cast<uint32_t>(static_cast<uint8_t>(id[1])) << 16 |
                      static_cast<uint32_t>(static_cast<uint8_t>(id[2])) << 8 | static_cast<uint8_t>(id[3]);
    return rig.Find(static_cast<int32_t>(code));
  }
  bool Shown(const char (&id)[5]) {
    ZqWidget* w = rig.Find(id);
    return w && w->IsVisibleInTree(false);
  }
  std::string Text(ZqWidget* w) {
    char text[32] = {};
    w->FormatValue(text, true);
    return text;
  }
  static TorsaCore_Param_Value Default(uint32_t id) {
    TorsaCore_Param_Value v{};
    EXPECT_EQ(QvGetDefaultParamValue(id, &v), 0);
    return v;
  }

  K47ViewRig rig;
  K47CabViewController* view = nullptr;
};
