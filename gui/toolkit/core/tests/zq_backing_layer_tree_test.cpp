/*
 * Exercises the links between backing layers and what passes along them: adding, removing,
 * flushing, searching, drawing and hiding. Layers made with a name and a Log append entries such
 * as "child.flush", so comparing the log checks the order of events as well as their number.
 * Widgets supply the colour and visibility that a layer's opacity and hidden state depend on.
 * Tests that look for a pending state first settle the layer or the parent, since new tiles are
 * pending as soon as they are made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/core/tests/layer_fixture.h"
#include "gui/toolkit/testing/test_scroll_container.h"

namespace {

constexpr ZqColor kOpaque(10, 120, 200, 255);
// Same colour as kOpaque apart from the alpha, so the two differ for a test in opacity alone.
constexpr ZqColor kSeeThrough(10, 120, 200, 128);

typedef std::vector<std::string> Log;

TEST(ZqBackingLayerTree, AChildAddedWhileTheParentIsPendingIsFlushedThenTold) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 100, 100), kOpaque);
  Log log;
  CountingLayer parent(kZqLayerRoot, &widget, ZqRect(0, 0, 100, 100), "parent", &log);
  CountingLayer child(kZqLayerWidget, &widget, ZqRect(0, 0, 100, 100), "child", &log);
  // Making the tiles first is what leaves the parent pending. Without this call the log would hold
  // just "child.added", as in the next test.
  parent.EnsureTiles();
  ASSERT_TRUE(parent.IsPending());
  parent.AddChild(&child);
  EXPECT_EQ(log, (Log{"child.flush", "child.added"}));
  EXPECT_TRUE(child.IsPending()) << "the flush made its tiles";
  EXPECT_EQ(child.GetParent(), &parent);
}

TEST(ZqBackingLayerTree, AChildAddedToASettledParentIsOnlyTold) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 100, 100), kOpaque);
  Log log;
  CountingLayer parent(kZqLayerRoot, &widget, ZqRect(0, 0, 100, 100), "parent", &log);
  CountingLayer child(kZqLayerWidget, &widget, ZqRect(0, 0, 100, 100), "child", &log);
  parent.AddChild(&child);
  parent.AddChild(&child);  // present: ignored
  // A layer offered as its own child and a null child are ignored as well, so the count stays at 1
  // and no second entry is logged.
  parent.AddChild(&parent);
  parent.AddChild(nullptr);
  EXPECT_EQ(log, (Log{"child.added"}));
  EXPECT_EQ(parent.GetChildCount(), 1);
  EXPECT_EQ(parent.GetChild(0), &child);
  // With one child, index 1 is just past the end and -1 just before the start; both give null.
  EXPECT_EQ(parent.GetChild(1), nullptr);
  EXPECT_EQ(parent.GetChild(-1), nullptr);
}

TEST(ZqBackingLayerTree, RemoveAllChildrenUnlinksTheWholeTreeDepthFirst) {
  Log log;
  CountingLayer base(kZqLayerBase, nullptr, ZqRect(), "base", &log);
  CountingLayer a(kZqLayerBase, nullptr, ZqRect(), "a", &log);
  CountingLayer b(kZqLayerBase, nullptr, ZqRect(), "b", &log);
  CountingLayer c(kZqLayerBase, nullptr, ZqRect(), "c", &log);
  base.AddChild(&a);
  a.AddChild(&b);
  base.AddChild(&c);
  // Drops the "added" entries so that the comparison below sees removals alone.
  log.clear();
  base.RemoveAllChildren();
  // Layer b sits under a, so it is told before c. A parent is told before its own children.
  EXPECT_EQ(log, (Log{"a.removed", "b.removed", "c.removed"}));
  EXPECT_EQ(base.GetChildCount(), 0);
  // The inner link from a to b is cut too, not just the links of base.
  EXPECT_EQ(a.GetChildCount(), 0);
  for (CountingLayer* layer : {&a, &b, &c}) EXPECT_EQ(layer->GetParent(), nullptr);
}

TEST(ZqBackingLayerTree, AddingAChildOfAnotherParentMovesIt) {
  CountingLayer first(kZqLayerBase, nullptr, ZqRect());
  CountingLayer second(kZqLayerBase, nullptr, ZqRect());
  CountingLayer child(kZqLayerBase, nullptr, ZqRect());
  first.AddChild(&child);
  second.AddChild(&child);
  // No explicit removal was made: the second AddChild took the child out of its old parent's list,
  // because a layer has one parent at a time.
  EXPECT_EQ(first.GetChildCount(), 0);
  EXPECT_EQ(second.GetChild(0), &child);
}

TEST(ZqBackingLayerTree, ADeletedLayerLeavesNoPointerBehind) {
  CountingLayer parent(kZqLayerBase, nullptr, ZqRect());
  CountingLayer grandchild(kZqLayerBase, nullptr, ZqRect());
  // Made on the heap because it has to die before the layers above and below it.
  auto* child = new CountingLayer(kZqLayerBase, nullptr, ZqRect());
  parent.AddChild(child);
  child->AddChild(&grandchild);
  delete child;
  // The destructor has to unlink in both directions. A pointer kept by the parent or the
  // grandchild would dangle once this layer is gone.
  EXPECT_EQ(parent.GetChildCount(), 0);
  EXPECT_EQ(grandchild.GetParent(), nullptr);
}

TEST(ZqBackingLayerTree, FindRootLayerSearchesDepthFirst) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 10, 10), kOpaque);
  CountingLayer base(kZqLayerBase, nullptr, ZqRect());
  CountingLayer overlay(kZqLayerOverlay, &widget, ZqRect());
  CountingLayer deep(kZqLayerRoot, &widget, ZqRect());
  CountingLayer later(kZqLayerRoot, &widget, ZqRect());
  EXPECT_EQ(base.FindRootLayer(), nullptr);
  // The overlay is not a root layer itself, but the search goes down through it. That reaches deep
  // before later; a search level by level would have found later first.
  base.AddChild(&overlay);
  overlay.AddChild(&deep);
  base.AddChild(&later);
  EXPECT_EQ(base.FindRootLayer(), &deep);
  EXPECT_EQ(deep.FindRootLayer(), nullptr) << "only descendants count";
}

TEST(ZqBackingLayerTree, FlushReachesTheChildrenAndCanClearPending) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 100, 100), kOpaque);
  CountingLayer base(kZqLayerBase, nullptr, ZqRect());
  CountingLayer root(kZqLayerRoot, &widget, ZqRect(0, 0, 100, 100));
  CountingLayer overlay(kZqLayerOverlay, &widget, ZqRect(0, 0, 100, 100));
  base.AddChild(&root);
  root.AddChild(&overlay);
  // No EnsureTiles call came before: the flush makes each layer's surface itself, and passes
  // through base, which has no widget. Its argument decides whether the surfaces end up pending.
  base.Flush(false);
  EXPECT_EQ(root.GetSurfaceCount(), 1);
  EXPECT_EQ(overlay.GetSurfaceCount(), 1);
  EXPECT_FALSE(root.IsPending());
  EXPECT_FALSE(overlay.IsPending());
  base.Flush(true);
  EXPECT_TRUE(root.IsPending());
  EXPECT_TRUE(overlay.IsPending());
}

TEST(ZqBackingLayerTree, OpacityAndOriginPresentAgain) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 100, 100), kOpaque);
  CountingLayer layer(kZqLayerWidget, &widget, ZqRect(0, 0, 100, 100));
  // Settles the layer, so that the pending state seen below can come from SetOpacity alone. The
  // second flush does the same for SetOrigin.
  layer.Flush(false);
  layer.SetOpacity(128);
  EXPECT_EQ(layer.GetOpacity(), 128);
  EXPECT_TRUE(layer.IsPending());
  layer.Flush(false);
  layer.SetOrigin(ZqPoint(4, 4), 0, 0);
  EXPECT_TRUE(layer.IsPending());
}

// One row of the opacity table; name becomes the suffix of the test's name and opaque is the
// expected answer.
struct OpaqueCase {
  const char* name;
  int32_t kind;
  ZqColor widgetColor;
  uint8_t opacity;
  bool opaque;
};

class ZqBackingLayerOpaque : public ::testing::TestWithParam<OpaqueCase> {};

TEST_P(ZqBackingLayerOpaque, FollowsKindOpacityAndWidget) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 10, 10), GetParam().widgetColor);
  // The rect is empty and no tiles are made, so the answer has to come from the kind, the opacity
  // and the widget.
  CountingLayer layer(GetParam().kind, &widget, ZqRect());
  layer.SetOpacity(GetParam().opacity);
  EXPECT_EQ(layer.IsOpaque(), GetParam().opaque);
}

// The first two rows pair a see-through widget with opacity 100 and still expect true, so the kind
// alone decides there. An overlay needs both an opaque widget and opacity 255: 254 is already too
// low.
const OpaqueCase kOpaqueCases[] = {
    {"RootLayerAlways", kZqLayerRoot, kSeeThrough, 100, true},
    {"ScrolledLayerAlways", kZqLayerScrolled, kSeeThrough, 100, true},
    {"OverlayOverAnOpaqueWidget", kZqLayerOverlay, kOpaque, 255, true},
    {"OverlayBelowFullOpacity", kZqLayerOverlay, kOpaque, 254, false},
    {"OverlayOverASeeThroughWidget", kZqLayerOverlay, kSeeThrough, 255, false},
    {"WidgetLayerOverAnOpaqueWidget", kZqLayerWidget, kOpaque, 255, true},
    {"WidgetLayerOverASeeThroughWidget", kZqLayerWidget, kSeeThrough, 255, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZqBackingLayerOpaque, ::testing::ValuesIn(kOpaqueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZqBackingLayerTree, OnlyASingleSurfaceLayerLendsItsContext) {
  ZqTestColorWidget widget(1, ZqRect(0, 0, 400, 200), kOpaque);
  CountingLayer one(kZqLayerRoot, &widget, ZqRect(0, 0, 400, 200));
  // Tiles are as large as the shown rect, here 100 x 50. The span from 50 to 150 crosses the tile
  // border at x = 100, which gives two surfaces and no single context to lend.
  CountingLayer two(kZqLayerScrolled, &widget, ZqRect(50, 0, 150, 50));
  one.EnsureTiles();
  two.EnsureTiles();
  ASSERT_EQ(two.GetSurfaceCount(), 2);
  EXPECT_EQ(two.BeginDraw(), nullptr);
  // EndDraw is called although BeginDraw gave null; the layer has to tolerate that.
  two.EndDraw();
  ZqDrawContext* context = one.BeginDraw();
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(one.OwnsDrawContext(context));
  EXPECT_FALSE(two.OwnsDrawContext(context));
  EXPECT_EQ(one.BeginDraw(), nullptr) << "already drawing";
  one.EndDraw();
  EXPECT_NE(one.BeginDraw(), nullptr);
  one.EndDraw();
}

TEST(ZqBackingLayerTree, AHiddenWidgetsLayerIsHiddenUntilItShowsAgain) {
  ZqTestColorWidget parent(1, ZqRect(0, 0, 100, 100), kOpaque);
  auto* child = new ZqTestColorWidget(2, ZqRect(10, 10, 50, 50), kOpaque);
  parent.AddChild(child, false);
  auto* layer = new CountingLayer(kZqLayerWidget, child, ZqRect(0, 0, 40, 40));
  // The widget now holds the layer, so later visibility changes reach it without a call to
  // SyncVisibility.
  child->AdoptBackingLayer(layer);
  EXPECT_FALSE(layer->IsHidden());
  parent.SetVisible(false, false);
  EXPECT_TRUE(layer->IsHidden()) << "a hidden parent hides it";
  parent.SetVisible(true, false);
  EXPECT_FALSE(layer->IsHidden());
  child->SetVisible(false, false);
  EXPECT_TRUE(layer->IsHidden());
}

TEST(ZqBackingLayerTree, AWrappedWidgetsLayerFollowsItsContainer) {
  ZqTestColorWidget parent(1, ZqRect(0, 0, 100, 100), kOpaque);
  auto* content = new ZqTestColorWidget(2, ZqRect(0, 0, 80, 80), kOpaque);
  parent.AddChild(content, false);
  ZqTestScrollContainer* container = ZqTestScrollContainer::Wrap(content);
  container->SetVisible(false, false);
  // Built while the container is hidden, so the layer must read the visibility on construction,
  // through the container and not just from the content widget.
  CountingLayer layer(kZqLayerScrolled, content, ZqRect(0, 0, 80, 80));
  EXPECT_TRUE(layer.IsHidden());
  container->SetVisible(true, false);
  // This layer was never adopted by the widget, so the test asks it to read the visibility again.
  layer.SyncVisibility();
  EXPECT_FALSE(layer.IsHidden());
}

}  // namespace
