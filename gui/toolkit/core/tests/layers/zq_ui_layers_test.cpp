// The root's UI layers on the headless port: modal and non-modal hit
// testing, popping and its bookkeeping, the saved focus, Dismiss, and the
// tree of backing layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/core/tests/layers/headless_root_fixture.h"
#include "gui/toolkit/core/tests/notify_recorder.h"
#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/testing/test_event_log_widget.h"

namespace {

constexpr ZqColor kClear(0, 0, 0, 0);

// The root holds one event-logging widget over its whole area.
class UILayers : public HeadlessRootTest {
 protected:
  void SetUp() override {
    HeadlessRootTest::SetUp();
    below = new ZqTestEventLogWidget(7, ZqRect(0, 0, 400, 300), &belowLog);
    Root().AddChild(below, false);
    rootHeard.Attach(&Root());
  }
  bool BelowPressed() const {
    for (const std::string& line : belowLog) {
      if (line.rfind("press", 0) == 0) return true;
    }
    return false;
  }
  int32_t Heard(ZqNotifyCode code) const {
    int32_t n = 0;
    for (const HeardNotification& h : rootHeard.heard) n += h.code == code;
    return n;
  }

  ZqTestEventLogWidget::Log belowLog;
  ZqTestEventLogWidget* below = nullptr;
  NotifyRecorder rootHeard;
};

struct ModalPressCase {
  const char* name;
  uint8_t flags;
  bool popped;
};

class ModalLayerPress : public UILayers, public ::testing::WithParamInterface<ModalPressCase> {};

TEST_P(ModalLayerPress, OnItsEmptyAreaPopsOrIsSwallowed) {
  AlignedWidget content(20, ZqRect(100, 100, 200, 150));
  ZqUILayerRootWidget* layer = Root().OpenModalLayer(GetParam().flags, 255, kClear);
  layer->AddChild(&content, false);
  Press(ZqPoint(20, 20));
  EXPECT_EQ(Root().GetTopLayer() == nullptr, GetParam().popped);
  EXPECT_FALSE(BelowPressed()) << "nothing below a modal layer is reached";
}

INSTANTIATE_TEST_SUITE_P(Flags, ModalLayerPress,
                         ::testing::Values(ModalPressCase{"PopOnPress", kZqUILayerPopOnPress, true},
                                           ModalPressCase{"None", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UILayers, APressOutsideANonModalLayersContentFallsThrough) {
  // Content stays its creator's.
  AlignedWidget onLower(21, ZqRect(0, 0, 50, 50));
  AlignedWidget content(20, ZqRect(100, 100, 200, 150));
  Root().PushNonModalLayer(kClear)->AddChild(&onLower, false);
  ZqUILayerRootWidget* upper = Root().PushNonModalLayer(kClear);
  upper->AddChild(&content, false);

  EXPECT_EQ(Root().FindWidgetAtPoint(ZqPoint(150, 120), kZqMousePress), &content);
  EXPECT_EQ(Root().FindWidgetAtPoint(ZqPoint(20, 20), kZqMousePress), &onLower) << "the next layer down";
  EXPECT_EQ(Root().FindWidgetAtPoint(ZqPoint(300, 250), kZqMousePress), below) << "the root's own tree";
  Press(ZqPoint(300, 250));
  EXPECT_TRUE(BelowPressed());
  EXPECT_EQ(Root().GetTopLayer(), upper);
}

TEST_F(UILayers, PoppingAnEmptyStackChangesNothing) {
  below->SetFocus(true, false);
  rootHeard.heard.clear();
  const bool flag = Root().HasFlags(kZqFlagOwnsBackingLayer);
  Root().PopLayer();
  EXPECT_EQ(Root().GetFocusedWidget(), below);
  EXPECT_EQ(Root().HasFlags(kZqFlagOwnsBackingLayer), flag);
  EXPECT_TRUE(rootHeard.heard.empty());
  EXPECT_EQ(Root().GetBaseLayer()->GetChildCount(), 0);
}

struct FocusCase {
  const char* name;
  uint8_t flags;
  bool restored;
};

class ModalLayerFocus : public UILayers, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(ModalLayerFocus, ThePreviousFocusComesBackOnlyWhenSaved) {
  below->SetFocus(true, false);
  Root().OpenModalLayer(GetParam().flags, 255, kClear);
  EXPECT_EQ(Root().GetFocusedWidget(), nullptr) << "the push drops the focus";
  Root().PopLayer();
  EXPECT_EQ(Root().GetFocusedWidget(), GetParam().restored ? below : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Flags, ModalLayerFocus,
                         ::testing::Values(FocusCase{"RestoreFocus", kZqUILayerRestoreFocus, true},
                                           FocusCase{"None", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UILayers, DismissClosesAnAutoClosingLayerOnlyWhenItIsAlone) {
  ZqUILayerRootWidget* first = Root().OpenModalLayer(kZqUILayerAutoClose, 255, kClear);
  Root().OpenModalLayer(kZqUILayerAutoClose, 255, kClear);
  Root().Dismiss(kZqDismissAutoCloseLayer);
  EXPECT_EQ(Root().Layers().size(), 2u) << "two layers: nothing popped";
  Root().PopLayer();
  ASSERT_EQ(Root().GetTopLayer(), first);
  Root().Dismiss(kZqDismissAutoCloseLayer);
  EXPECT_EQ(Root().GetTopLayer(), nullptr);
}

TEST_F(UILayers, TheLastLayerPoppedTakesTheRootsOwnLayerWithIt) {
  ZqUILayerRootWidget* layer = Root().CreateLayer();
  EXPECT_TRUE(Root().HasFlags(kZqFlagOwnsBackingLayer));
  ASSERT_NE(Root().GetBackingLayer(), nullptr);
  ASSERT_NE(layer->GetBackingLayer(), nullptr);
  EXPECT_EQ(layer->GetBackingLayer()->GetKind(), kZqLayerOverlay);
  EXPECT_EQ(layer->GetBackingLayer()->GetParent(), Root().GetBackingLayer());
  ASSERT_EQ(Root().GetBaseLayer()->GetChildCount(), 1);
  EXPECT_EQ(Root().GetBaseLayer()->GetChild(0), Root().GetBackingLayer());

  Root().PopLayer();
  EXPECT_FALSE(Root().HasFlags(kZqFlagOwnsBackingLayer));
  EXPECT_EQ(Root().GetBackingLayer(), nullptr);
  EXPECT_EQ(Root().GetBaseLayer()->GetChildCount(), 0) << "layers rebuilt";
  ASSERT_EQ(Heard(kZqNotifyLayerRemoved), 1);
  EXPECT_EQ(rootHeard.heard.back().data, layer);
  EXPECT_EQ(layer->GetRootWidget(), nullptr);
  Press(ZqPoint(5, 5));  // the deferred deletion runs here
  EXPECT_TRUE(BelowPressed());
}

TEST_F(UILayers, OverlaysAreLinkedFromTheBottomUpWithTheirAlpha) {
  ZqUILayerRootWidget* bottom = Root().OpenModalLayer(0, 128, kClear);
  ZqUILayerRootWidget* top = Root().PushNonModalLayer(kClear);
  ZqBackingLayer* rootLayer = Root().GetBackingLayer();
  ASSERT_EQ(rootLayer->GetChildCount(), 2);
  EXPECT_EQ(rootLayer->GetChild(0), bottom->GetBackingLayer());
  EXPECT_EQ(rootLayer->GetChild(1), top->GetBackingLayer()) << "the topmost is composited last";
  EXPECT_EQ(bottom->GetBackingLayer()->GetOpacity(), 128);
}

TEST_F(UILayers, ALayerPressHandlerMayPopItsOwnLayer) {
  // The layer pops itself from inside its own press and is deleted only
  // after the event; its hover and capture end with it.
  ZqUILayerRootWidget* layer = Root().OpenModalLayer(kZqUILayerPopOnPress, 255, kClear);
  port_->InjectMotion(ZqPoint(30, 30));
  EXPECT_EQ(Root().GetHoveredWidget(), layer);
  Press(ZqPoint(30, 30));
  EXPECT_EQ(Root().GetTopLayer(), nullptr);
  EXPECT_EQ(Root().GetHoveredWidget(), nullptr);
  EXPECT_EQ(Root().GetCaptureWidget(), nullptr);
}

TEST_F(UILayers, CloseAllLayersEmptiesTheStackAndGivesTheFocusBack) {
  below->SetFocus(true, false);
  Root().OpenModalLayer(kZqUILayerRestoreFocus, 255, kClear);
  Root().PushNonModalLayer(kClear);
  Root().CloseAllLayers();
  EXPECT_TRUE(Root().Layers().empty());
  EXPECT_EQ(Heard(kZqNotifyLayerRemoved), 2);
  EXPECT_EQ(Root().GetFocusedWidget(), below);
  EXPECT_FALSE(Root().HasFlags(kZqFlagOwnsBackingLayer));
  EXPECT_EQ(Root().GetBaseLayer()->GetChildCount(), 0);
}

// Pages switch with a CloseAllLayers: with nothing layered the window is
// not painted again; closing a layer repaints what it covered.
TEST_F(UILayers, CloseAllLayersRepaintsOnlyWhenSomethingWasLayered) {
  Tick(0);
  ASSERT_FALSE(port_->Painter().NeedsPaint());
  Root().CloseAllLayers();
  EXPECT_FALSE(port_->Painter().NeedsPaint());
  Root().PushNonModalLayer(kClear);
  Tick(0);
  ASSERT_FALSE(port_->Painter().NeedsPaint());
  Root().CloseAllLayers();
  EXPECT_TRUE(port_->Painter().NeedsPaint());
}

TEST_F(UILayers, ContentOutlivesItsLayerAndMayGoBeforeTheLayerIsDeleted) {
  auto* content = new AlignedWidget(20, ZqRect(10, 10, 60, 60));
  NotifyRecorder contentHeard;
  contentHeard.Attach(content);
  Root().PushLayerWithContent(content, ZqLayerTransition{}, 0, kClear);
  ASSERT_EQ(content->GetParent(), Root().GetTopLayer());
  Root().PopLayer();
  EXPECT_EQ(contentHeard.Codes(), std::vector<std::string>{"!ule"});
  // Its creator deletes it while the popped layer still waits.
  delete content;
  Press(ZqPoint(5, 5));
  EXPECT_TRUE(BelowPressed());
}

TEST_F(UILayers, ContentIsLeftAliveAndParentlessByTheLayersDeletion) {
  AlignedWidget content(20, ZqRect(10, 10, 60, 60));
  Root().PushLayerWithContent(&content, ZqLayerTransition{}, 0, kClear);
  Root().PopLayer();
  Press(ZqPoint(5, 5));
  EXPECT_EQ(content.GetParent(), nullptr);
  EXPECT_EQ(content.GetRoot(), nullptr);
}

TEST_F(UILayers, ARootWithLayersDeletesThemWhenItGoes) {
  AlignedWidget content(20, ZqRect(10, 10, 60, 60));
  ZqLayerTransition slide;
  slide.flags = kZqTransitionFromTop;
  slide.duration = 200;
  Root().PushLayerWithContent(&content, slide, 0, kClear);
  Tick(20);
  port_.reset();
  EXPECT_EQ(content.GetParent(), nullptr);
  EXPECT_FALSE(content.IsAnimating());
}

TEST_F(UILayers, RebuildingGivesEachFlaggedWidgetOfTheTreeALayerInTreeOrder) {
  auto* first = new AlignedWidget(1, ZqRect(10, 10, 60, 60));
  auto* holder = new AlignedWidget(2, ZqRect(100, 100, 300, 200));
  auto* second = new AlignedWidget(3, ZqRect(5, 5, 25, 25));
  below->AddChild(first, false);
  below->AddChild(holder, false);
  holder->AddChild(second, false);
  first->SetFlags(kZqFlagOwnsBackingLayer, true, false);
  second->SetFlags(kZqFlagOwnsBackingLayer, true, false);
  Root().RebuildLayers();

  ZqBackingLayer* base = Root().GetBaseLayer();
  ASSERT_EQ(base->GetChildCount(), 2);
  EXPECT_EQ(base->GetChild(0)->GetWidget(), first);
  EXPECT_EQ(base->GetChild(1)->GetWidget(), second);
  EXPECT_EQ(base->GetChild(1)->GetKind(), kZqLayerWidget);
  EXPECT_EQ(base->GetChild(1)->GetWindowRect(), ZqRect(105, 105, 125, 125));
  first->SetFlags(kZqFlagOwnsBackingLayer, false, false);
  EXPECT_EQ(first->GetBackingLayer(), nullptr) << "a widget without the flag loses its layer";
  EXPECT_EQ(base->GetChildCount(), 1);
}

}  // namespace
