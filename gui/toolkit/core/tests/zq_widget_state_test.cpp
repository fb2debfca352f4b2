/*
 * Checks how focus, enabled and visible state, and flags behave in a widget tree. The root holds
 * the one focused widget, while widgets ask it for the focus and record gains and losses in
 * focusEvents. Traversal follows tree order and passes over what cannot take the focus. For a
 * widget wrapped in a scroll container, setters called on the content mostly act on the container,
 * and the getters read from there.
 */
#include <gtest/gtest.h>

#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/testing/test_scroll_container.h"

namespace {

// root -> panel -> {a, b}; a and b focusable.
class FocusTest : public RootTest {
 protected:
  // The root starts hidden, and traversal takes nothing under a hidden parent, so it is shown
  // before any test runs.
  void SetUp() override {
    root.SetVisible(true, false);  // as its window shows it
    root.AddChild(panel, false);
    panel->AddChild(a, false);
    panel->AddChild(b, false);
    a->SetFlags(kZqFlagFocusable, true, false);
    b->SetFlags(kZqFlagFocusable, true, false);
  }
  // These belong to the tree once SetUp has added them: deleting panel deletes a and b too, and
  // tests must not delete them separately.
  TestWidget* panel = new TestWidget(1, ZqRect(0, 0, 200, 200));
  TestWidget* a = new TestWidget(2);
  TestWidget* b = new TestWidget(3);
};

TEST_F(FocusTest, SetFocusNeedsTheFocusableFlag) {
  // panel lacks the flag, so the request is dropped and the root's focus stays null.
  panel->SetFocus(true, false);
  EXPECT_EQ(root.GetFocusedWidget(), nullptr);
  a->SetFocus(true, false);
  EXPECT_TRUE(a->HasFocus());
  EXPECT_EQ(a->focusEvents, std::vector<bool>{true});
  b->SetFocus(true, false);
  // The focus moves directly from a to b, and a is told of its loss without being asked to give it
  // up.
  EXPECT_EQ(a->focusEvents, (std::vector<bool>{true, false}));
  a->SetFocus(false, false);  // not focused: nothing
  EXPECT_TRUE(b->HasFocus());
  b->SetFocus(false, false);
  EXPECT_EQ(root.GetFocusedWidget(), nullptr);
  TestWidget loose(9);
  loose.SetFlags(kZqFlagFocusable, true, false);
  loose.SetFocus(true, false);  // no root: nothing
  EXPECT_FALSE(loose.HasFocus());
}

TEST_F(FocusTest, HidingOrDisablingTheFocusedWidgetTakesTheFocusAway) {
  a->SetFocus(true, false);
  a->SetVisible(false, false);
  EXPECT_EQ(root.GetFocusedWidget(), nullptr);
  b->SetFocus(true, false);
  b->SetEnabled(false, false);
  EXPECT_EQ(root.GetFocusedWidget(), nullptr);
}

TEST_F(FocusTest, HidingANonFocusableWidgetLeavesTheFocus) {
  root.SetFocus(panel, false);  // the root focuses anything it is given
  // Hiding takes the focus from a focusable widget; panel is not one, so it keeps the focus
  // although hidden.
  panel->SetVisible(false, false);
  EXPECT_EQ(root.GetFocusedWidget(), panel);
  // panel is still hidden here, which does not keep a from taking the focus. Hiding b afterwards
  // changes nothing because b does not hold it.
  a->SetFocus(true, false);
  b->SetVisible(false, false);
  EXPECT_EQ(root.GetFocusedWidget(), a);
}

TEST_F(FocusTest, DroppingAndForgettingTheFocus) {
  a->SetFocus(true, false);
  root.DropFocus(false);
  EXPECT_EQ(root.GetFocusedWidget(), nullptr);
  EXPECT_EQ(a->focusEvents, (std::vector<bool>{true, false}));
  b->SetFocus(true, false);
  // b is a dangling pointer from here on, so the root must have forgotten it and is the one to be
  // asked.
  delete panel;  // b goes with it
  EXPECT_EQ(root.GetFocusedWidget(), nullptr);
}

TEST_F(FocusTest, FocusTraversalStopsAtTheEnds) {
  EXPECT_EQ(a->GetNextFocusable(), b);
  EXPECT_EQ(b->GetPrevFocusable(), a);
  // There is no wrapping round: past the last or before the first widget the answer is null.
  EXPECT_EQ(b->GetNextFocusable(), nullptr);
  EXPECT_EQ(a->GetPrevFocusable(), nullptr);
}

TEST_F(FocusTest, FocusTraversalSkipsDisabledAndHiddenWidgets) {
  auto* c = new TestWidget(4);
  auto* d = new TestWidget(5);
  for (TestWidget* w : {c, d}) {
    w->SetFlags(kZqFlagFocusable, true, false);
    panel->AddChild(w, false);
  }
  // The order is a, b, c, d. With b disabled and c hidden, a and d become neighbours in both
  // directions.
  b->SetEnabled(false, false);
  c->SetVisible(false, false);
  EXPECT_EQ(a->GetNextFocusable(), d);
  EXPECT_EQ(d->GetPrevFocusable(), a);
  // Under a disabled or hidden parent nothing is taken.
  panel->SetEnabled(false, false);
  EXPECT_EQ(root.GetNextFocusable(), nullptr);
  panel->SetEnabled(true, false);
  panel->SetVisible(false, false);
  EXPECT_EQ(root.GetNextFocusable(), nullptr);
}

TEST_F(FocusTest, FocusTraversalEntersContainersAndScrollContainers) {
  // root -> panel -> {a, group -> {g1, wrapped -> {w1}}, b}
  auto* group = new TestWidget(10, ZqRect(0, 0, 100, 100));
  auto* g1 = new TestWidget(11);
  auto* wrapped = new TestWidget(12, ZqRect(0, 0, 50, 50));
  auto* w1 = new TestWidget(13);
  // Taken out and added again so that b comes after group; removal does not delete it.
  panel->RemoveChild(b, false);
  panel->AddChild(group, false);
  panel->AddChild(b, false);
  group->AddChild(g1, false);
  group->AddChild(wrapped, false);
  wrapped->AddChild(w1, false);
  for (TestWidget* w : {g1, w1}) w->SetFlags(kZqFlagFocusable, true, false);
  // The bar gets the flag so that it is passed over for being a container's part, not for lacking
  // the flag.
  ZqTestScrollContainer::Wrap(wrapped)->HBar()->SetFlags(kZqFlagFocusable, true, false);
  EXPECT_EQ(a->GetNextFocusable(), g1);
  EXPECT_EQ(g1->GetNextFocusable(), w1);  // the bars are the container's own
  EXPECT_EQ(w1->GetNextFocusable(), b);
  EXPECT_EQ(b->GetPrevFocusable(), w1);
  EXPECT_EQ(w1->GetPrevFocusable(), g1);
  EXPECT_EQ(g1->GetPrevFocusable(), a);
}

TEST(ZqWidgetState, EnabledAndVisibleInTheTree) {
  TestWidget top(1);
  auto* middle = new TestWidget(2);
  auto* leaf = new TestWidget(3);
  top.AddChild(middle, false);
  middle->AddChild(leaf, false);
  EXPECT_TRUE(leaf->IsEffectivelyEnabled());
  top.SetEnabled(false, false);
  // The argument chooses the scope: false asks for the widget's own state, true takes its
  // ancestors into account.
  EXPECT_TRUE(leaf->IsEnabledInTree(false));
  EXPECT_FALSE(leaf->IsEnabledInTree(true));
  EXPECT_FALSE(leaf->IsEffectivelyEnabled());
  // With this flag the disabled top no longer counts, and leaf's own state decides.
  leaf->SetFlags(kZqFlagEnabledAlone, true, false);
  EXPECT_TRUE(leaf->IsEffectivelyEnabled());
  middle->SetVisible(false, false);
  EXPECT_TRUE(leaf->IsVisibleInTree(false));
  EXPECT_FALSE(leaf->IsVisibleInTree(true));
}

TEST(ZqWidgetState, AWrappedWidgetsVisibilityAndStateAreItsContainers) {
  TestWidget top(1);
  auto* content = new TestWidget(2, ZqRect(0, 0, 100, 100));
  top.AddChild(content, false);
  ZqTestScrollContainer* container = ZqTestScrollContainer::Wrap(content);
  content->SetVisible(false, false);
  EXPECT_FALSE(container->IsVisibleInTree(false));
  // The call was passed on to the container: content's own field stays true, yet its getter
  // answers with the container's false.
  EXPECT_TRUE(content->Data().visible);
  EXPECT_FALSE(content->IsVisibleInTree(false));
  content->SetVisible(true, false);
  content->SetEnabled(false, false);
  EXPECT_FALSE(container->IsEnabledInTree(false));
  content->SetBorderColor(ZqColor(1, 2, 3), false);
  content->SetBorderWidth(4, false);
  EXPECT_EQ(content->GetBorderColor(), ZqColor(1, 2, 3));
  EXPECT_EQ(container->GetBorderWidth(), 4);
  EXPECT_TRUE(content->HasBorder());
  content->SetFillColor(ZqColor(9, 9, 9), false);
  EXPECT_EQ(container->GetFillColor(), ZqColor(9, 9, 9));
  EXPECT_EQ(content->GetFillColor(), ZqColor(9, 9, 9));
  content->SetCornerRadius(6, false);
  // Unlike the border and fill, the radius set through the wrapped widget does not read back.
  EXPECT_EQ(content->GetCornerRadius(), 0);
  content->SetBounds(ZqRect(3, 4, 53, 54), false);
  EXPECT_EQ(container->GetBounds(), ZqRect(3, 4, 53, 54));
}

TEST(ZqWidgetState, LayerOwnershipIsSetOnOneWidgetAndClearedFromTheSubtree) {
  TestWidget top(1);
  auto* child = new TestWidget(2);
  auto* grandchild = new TestWidget(3);
  top.AddChild(child, false);
  child->AddChild(grandchild, false);
  const uint32_t bits = kZqFlagOwnsBackingLayer | kZqFlagDropTarget;
  // A recursive set treats the two bits differently: the drop target bit reaches the grandchild,
  // while layer ownership stays on top alone.
  top.SetFlags(bits, true, true);
  EXPECT_TRUE(top.HasFlags(bits));
  EXPECT_FALSE(child->HasFlags(kZqFlagOwnsBackingLayer));
  EXPECT_TRUE(grandchild->HasFlags(kZqFlagDropTarget));
  // Sets the bit on the lower levels one by one, since a recursive set would not, so that the
  // recursive clear has something to remove there.
  grandchild->SetFlags(kZqFlagOwnsBackingLayer, true, false);
  child->SetFlags(kZqFlagOwnsBackingLayer, true, false);
  top.SetFlags(kZqFlagOwnsBackingLayer, false, true);
  for (TestWidget* w : {&top, child, grandchild}) EXPECT_FALSE(w->HasFlags(kZqFlagOwnsBackingLayer));
  EXPECT_TRUE(top.HasFlags(kZqFlagDropTarget));
  // HasFlags wants the whole mask: one bit of the two being set is not enough.
  EXPECT_FALSE(top.HasFlags(kZqFlagDropTarget | kZqFlagFocusable));
}

}  // namespace
