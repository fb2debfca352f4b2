// Content brought onto a UI layer with a transition: at once, sliding in
// from an edge, from an explicit start, and fading, through the content's
// own backing layer for the transition's length.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui/toolkit/core/tests/layers/headless_root_fixture.h"
#include "gui/toolkit/core/tests/rect_print.h"
#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"

namespace {

constexpr ZqColor kClear(0, 0, 0, 0);
const ZqRect kPlace(100, 50, 200, 150);

class LayerTransition : public HeadlessRootTest {
 protected:
  ZqLayerTransition Transition(uint8_t flags, int32_t duration = 300, int32_t curve = kZqEasingLinear) {
    ZqLayerTransition t;
    t.flags = flags;
    t.duration = duration;
    t.easingCurve = curve;
    return t;
  }
  ZqBackingLayer* ContentLayer() { return content.GetBackingLayer(); }

  AlignedWidget content{20, kPlace};
};

struct AtOnceCase {
  const char* name;
  uint8_t flags;
  int32_t duration;
};

class LayerTransitionAtOnce : public LayerTransition, public ::testing::WithParamInterface<AtOnceCase> {};

TEST_P(LayerTransitionAtOnce, AddsTheContentWithoutALayerOfItsOwn) {
  ZqUILayerRootWidget* layer =
      Root().PushLayerWithContent(&content, Transition(GetParam().flags, GetParam().duration), 0, kClear);
  EXPECT_EQ(content.GetParent(), layer);
  EXPECT_FALSE(content.HasFlags(kZqFlagOwnsBackingLayer));
  EXPECT_EQ(ContentLayer(), nullptr);
  EXPECT_FALSE(layer->GetTransition().IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerTransitionAtOnce,
                         ::testing::Values(AtOnceCase{"ZeroDuration", kZqTransitionFromLeft, 0},
                                           AtOnceCase{"NoFlags", 0, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlideCase {
  const char* name;
  uint8_t flags;
  ZqPoint start;
};

class LayerSlide : public LayerTransition, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(LayerSlide, StartsOneContentSizeAwayInsideItsPlaceAndEndsThere) {
  Root().PushLayerWithContent(&content, Transition(GetParam().flags), 0, kClear);
  ZqBackingLayer* layer = ContentLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->GetKind(), kZqLayerWidget);
  EXPECT_EQ(layer->GetOrigin(), GetParam().start);
  EXPECT_EQ(layer->GetWindowRect(), kPlace) << "revealed within its own place";
  EXPECT_TRUE(content.IsAnimating());

  Tick(10);
  Tick(160);  // half way
  const ZqPoint half((GetParam().start.x + kPlace.left) / 2, (GetParam().start.y + kPlace.top) / 2);
  EXPECT_EQ(layer->GetOrigin(), half);
  Tick(320);
  EXPECT_EQ(ContentLayer(), nullptr) << "drawn into the layer's pixels again";
  EXPECT_FALSE(content.HasFlags(kZqFlagOwnsBackingLayer));
  EXPECT_EQ(content.GetBounds(), kPlace);
  EXPECT_FALSE(content.IsAnimating());
}

INSTANTIATE_TEST_SUITE_P(
    Edges, LayerSlide,
    ::testing::Values(SlideCase{"FromLeftRightEdgeAtItsLeft", kZqTransitionFromLeft, ZqPoint(0, 50)},
                      SlideCase{"FromRight", kZqTransitionFromRight, ZqPoint(200, 50)},
                      SlideCase{"FromTop", kZqTransitionFromTop, ZqPoint(100, -50)},
                      SlideCase{"FromBottom", kZqTransitionFromBottom, ZqPoint(100, 150)},
                      SlideCase{"FromTopLeft", kZqTransitionFromLeft | kZqTransitionFromTop, ZqPoint(0, -50)},
                      // Left is tested before right, top before bottom.
                      SlideCase{"BothSidesTakeLeftAndTop", 0x0F, ZqPoint(0, -50)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerTransition, AnExplicitStartGivesThePointAndTheWindowRectangle) {
  ZqLayerTransition t = Transition(kZqTransitionExplicitStart);
  t.startPoint = ZqPoint(30, 40);
  t.startRect = ZqRect(0, 0, 400, 300);
  Root().PushLayerWithContent(&content, t, 0, kClear);
  ASSERT_NE(ContentLayer(), nullptr);
  EXPECT_EQ(ContentLayer()->GetOrigin(), ZqPoint(30, 40));
  EXPECT_EQ(ContentLayer()->GetWindowRect(), ZqRect(0, 0, 400, 300));
}

TEST_F(LayerTransition, ASlowSlideKeepsItsFractionAsTheLayersOffset) {
  Root().PushLayerWithContent(&content, Transition(kZqTransitionFromLeft, 10000), 0, kClear);
  ZqBackingLayer* layer = ContentLayer();
  ASSERT_NE(layer, nullptr);
  int32_t fractional = 0;
  for (uint32_t t = 10; t < 1000; t += 14) {
    Tick(t);
    const double exact = (t - 10) / 100.0;  // 100 px over 10 s from x = 0
    const float offset = layer->GetOffsetX();
    EXPECT_LE(std::abs(offset), 0.5f);
    EXPECT_TRUE(offset == 0.0f || std::abs(offset) >= 0.1f);
    EXPECT_NEAR(layer->GetOrigin().x + offset, exact, 0.1 + 1e-6) << "at " << t;
    fractional += offset != 0.0f;
  }
  EXPECT_GT(fractional, 0);
}

TEST_F(LayerTransition, AFadeIsHalfOpaqueHalfWay) {
  Root().PushLayerWithContent(&content, Transition(kZqTransitionFade, 200), 0, kClear);
  ASSERT_NE(ContentLayer(), nullptr);
  EXPECT_EQ(ContentLayer()->GetOpacity(), 0);
  EXPECT_EQ(ContentLayer()->GetOrigin(), kPlace.TopLeft()) << "a fade alone does not move";
  Tick(10);
  Tick(110);
  EXPECT_NEAR(ContentLayer()->GetOpacity(), 128, 2);
}

TEST_F(LayerTransition, AFadeOnACurveThatOvershootsStaysWithinItsEnds) {
  // Back-in dips below 0 early on; the alpha holds at 0 instead of
  // wrapping round to nearly opaque.
  Root().PushLayerWithContent(&content, Transition(kZqTransitionFade, 1000, kZqEasingBackIn), 0, kClear);
  ASSERT_NE(ContentLayer(), nullptr);
  Tick(10);
  Tick(210);
  ASSERT_LT(ZqEasingFunction(kZqEasingBackIn)(0.2), 0.0);
  EXPECT_EQ(ContentLayer()->GetOpacity(), 0);
}

TEST_F(LayerTransition, PresentingAgainEndsTheRunningTransitionOnItsPlace) {
  AlignedWidget second(21, ZqRect(10, 10, 50, 50));
  ZqUILayerRootWidget* layer = Root().PushLayerWithContent(&content, Transition(kZqTransitionFromLeft), 0, kClear);
  Tick(10);
  Tick(60);
  Root().SetTopLayerContent(&second, Transition(kZqTransitionFromTop));
  EXPECT_EQ(content.GetBackingLayer(), nullptr);
  EXPECT_FALSE(content.IsAnimating());
  ASSERT_NE(second.GetBackingLayer(), nullptr);
  EXPECT_EQ(second.GetBackingLayer()->GetOrigin(), ZqPoint(10, -30));
  EXPECT_EQ(layer->GetTransition().GetWidget(), &second);
}

TEST_F(LayerTransition, PoppingMidwayStopsTheTransitionWhereItIs) {
  Root().PushLayerWithContent(&content, Transition(kZqTransitionFromLeft), 0, kClear);
  Tick(10);
  Tick(60);
  Root().PopLayer();
  EXPECT_FALSE(content.IsAnimating());
  EXPECT_FALSE(content.HasFlags(kZqFlagOwnsBackingLayer));
  for (IZqTimerReceiver* entry : Root().TimerReceivers()) EXPECT_EQ(entry, nullptr);
  EXPECT_EQ(Root().GetBaseLayer()->GetChildCount(), 0);
}

TEST_F(LayerTransition, ContentDeletedWhileItSlidesInLeavesNothingBehindToTick) {
  auto* doomed = new AlignedWidget(22, ZqRect(10, 10, 50, 50));
  ZqUILayerRootWidget* layer = Root().PushLayerWithContent(doomed, Transition(kZqTransitionFromLeft), 0, kClear);
  Tick(10);
  Tick(60);
  delete doomed;
  EXPECT_FALSE(layer->GetTransition().IsRunning());
  EXPECT_EQ(layer->GetTransition().GetWidget(), nullptr);
  for (IZqTimerReceiver* entry : Root().TimerReceivers()) EXPECT_EQ(entry, nullptr);
  Tick(120);
  Root().PopLayer();
}

}  // namespace
