/*
 * Checks how the widget tree is built, changed and searched, and what the root records about it. A
 * parent owns its children, and a widget taken out again belongs to the caller, which is why many
 * tests end by deleting one. Calls that would break the tree are refused with false and leave it
 * as it was. Wrapping puts a scroll container between parent and content, which the ordinary
 * accessors look through and the direct ones show. The root keeps a list of timer receivers whose
 * entries are emptied in place when a widget leaves.
 */
#include <gtest/gtest.h>

#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/testing/test_scroll_container.h"

namespace {

TEST(ZqWidgetTree, AddChildRefusesNullAndAChildOfAnotherParent) {
  TestWidget parent(1), other(2);
  auto* child = new TestWidget(3);
  EXPECT_FALSE(parent.AddChild(nullptr, false));
  ASSERT_TRUE(other.AddChild(child, false));
  // A child has to leave its old parent first; AddChild does not move it over. The refusal leaves
  // it with other, which deletes it.
  EXPECT_FALSE(parent.AddChild(child, false));
  EXPECT_EQ(parent.GetChildCount(), 0);
  EXPECT_EQ(child->GetParent(), &other);
}

TEST(ZqWidgetTree, AddingAPresentChildAgainAddsNoSecondEntry) {
  TestWidget parent(1);
  auto* child = new TestWidget(2);
  ASSERT_TRUE(parent.AddChild(child, false));
  // A repeated add counts as success, but a second entry would have the child deleted twice.
  EXPECT_TRUE(parent.AddChild(child, false));
  EXPECT_EQ(parent.GetChildCount(), 1);
}

TEST(ZqWidgetTree, AWidgetCannotHoldItselfOrAnAncestor) {
  auto* top = new TestWidget(1);
  auto* middle = new TestWidget(2);
  ASSERT_TRUE(top->AddChild(middle, false));
  EXPECT_FALSE(top->AddChild(top, false));
  // Accepting an ancestor would close a loop, and walking or deleting the tree would not end.
  EXPECT_FALSE(middle->AddChild(top, false));
  EXPECT_EQ(middle->GetChildCount(), 0);
  auto* replacement = new TestWidget(3);
  ASSERT_TRUE(middle->AddChild(replacement, false));
  // ReplaceChild is a second way to bring an ancestor in, so it has to refuse as well and keep the
  // old child.
  EXPECT_FALSE(middle->ReplaceChild(replacement, top, false));
  EXPECT_EQ(middle->GetChild(0), replacement);
  delete top;
}

TEST(ZqWidgetTree, RemoveChildOfAStrangerIsRefused) {
  TestWidget parent(1), stranger(2);
  auto* child = new TestWidget(3);
  parent.AddChild(child, false);
  EXPECT_FALSE(parent.RemoveChild(&stranger, false));
  EXPECT_FALSE(parent.RemoveChild(nullptr, false));
  EXPECT_EQ(parent.GetChildCount(), 1);
  TestWidget loose(4);
  // Without a parent there is nothing to leave, and the answer is false.
  EXPECT_FALSE(loose.RemoveFromParent());
}

TEST(ZqWidgetTree, RemovedChildrenMoveTheLaterOnesDownAndSurvive) {
  TestWidget parent(1);
  TestWidget* c[3];
  for (int i = 0; i < 3; ++i) parent.AddChild(c[i] = new TestWidget(10 + i), false);
  EXPECT_TRUE(parent.RemoveChild(c[0], false));
  EXPECT_EQ(c[0]->GetParent(), nullptr);
  EXPECT_EQ(parent.GetChild(0), c[1]);
  // With c[0] gone, c[1] moves to index 0 and c[2] from 2 to 1.
  EXPECT_EQ(parent.IndexOfChild(c[2]), 1);
  EXPECT_TRUE(c[2]->RemoveFromParent());
  EXPECT_EQ(parent.GetChildCount(), 1);
  // Removed widgets are the caller's to delete; c[1] is still a child and goes with the parent.
  delete c[0];
  delete c[2];
}

TEST(ZqWidgetTree, IndexAccessPastTheEndAnswersNull) {
  TestWidget parent(1);
  parent.AddChild(new TestWidget(2), false);
  EXPECT_EQ(parent.GetChild(1), nullptr);
  EXPECT_EQ(parent.GetChildAt(1), nullptr);
  // A negative index answers null just like one past the end, so callers may pass an unchecked
  // result of IndexOfChild, which is -1 for a widget not found.
  EXPECT_EQ(parent.GetChild(-1), nullptr);
  EXPECT_NE(parent.GetChild(0), nullptr);
  EXPECT_EQ(parent.IndexOfChild(nullptr), -1);
}

TEST(ZqWidgetTree, SiblingsAndBringToFront) {
  TestWidget parent(1);
  TestWidget* c[3];
  for (int i = 0; i < 3; ++i) parent.AddChild(c[i] = new TestWidget(10 + i), false);
  EXPECT_EQ(c[1]->GetPrevSibling(), c[0]);
  EXPECT_EQ(c[1]->GetNextSibling(), c[2]);
  EXPECT_EQ(c[0]->GetPrevSibling(), nullptr);
  EXPECT_EQ(c[2]->GetNextSibling(), nullptr);
  // The front is the end of the list: the order 0, 1, 2 becomes 1, 2, 0.
  parent.BringChildToFront(c[0]);
  EXPECT_EQ(parent.GetChild(2), c[0]);
  EXPECT_EQ(parent.GetChild(0), c[1]);
  EXPECT_TRUE(parent.IsAncestorOf(c[0]));
  EXPECT_FALSE(c[0]->IsAncestorOf(&parent));
}

TEST(ZqWidgetTree, ReplaceChildPutsTheNewWidgetInTheOldEntryWithItsRectangle) {
  TestWidget parent(1);
  auto* a = new TestWidget(2, ZqRect(5, 6, 25, 36));
  auto* b = new TestWidget(3, ZqRect(0, 0, 1, 1));
  auto* last = new TestWidget(4);
  parent.AddChild(a, false);
  parent.AddChild(last, false);
  ASSERT_TRUE(parent.ReplaceChild(a, b, false));
  EXPECT_EQ(parent.GetChild(0), b);
  // b came with (0, 0, 1, 1) and takes over the rectangle of a, 20 x 30 at (5, 6).
  EXPECT_EQ(b->GetBounds(), ZqRect(5, 6, 25, 36));
  EXPECT_EQ(b->GetParent(), &parent);
  EXPECT_EQ(a->GetParent(), nullptr);
  // Already a child, or the same widget: nothing to do. Absent old child,
  // or a new child with a parent: refused.
  EXPECT_TRUE(parent.ReplaceChild(a, last, false));
  EXPECT_TRUE(parent.ReplaceChild(a, a, false));
  TestWidget fresh(5);
  // fresh has no parent, so the refusal is due to a, which left the parent above.
  EXPECT_FALSE(parent.ReplaceChild(a, &fresh, false));
  TestWidget otherParent(6);
  auto* taken = new TestWidget(7);
  otherParent.AddChild(taken, false);
  // Here the old child is present and the new one is at fault, since it belongs to otherParent.
  EXPECT_FALSE(parent.ReplaceChild(b, taken, false));
  EXPECT_EQ(parent.GetChild(0), b);
  delete a;
}

TEST(ZqWidgetTree, SwapChildKeepsTheNewWidgetsRectangle) {
  TestWidget parent(1);
  auto* a = new TestWidget(2, ZqRect(5, 6, 25, 36));
  auto* b = new TestWidget(3, ZqRect(0, 0, 7, 7));
  parent.AddChild(a, false);
  // Differs from ReplaceChild in the rectangle: b keeps its own 7 x 7 one instead of taking that
  // of a.
  ASSERT_TRUE(parent.SwapChild(a, b));
  EXPECT_EQ(parent.GetChild(0), b);
  EXPECT_EQ(b->GetBounds(), ZqRect(0, 0, 7, 7));
  delete a;
}

TEST(ZqWidgetTree, FindWidgetByIdSearchesDescendantsInPreOrder) {
  // top(7) -> a(1) -> a1(7); top -> b(7).
  TestWidget top(7);
  auto* a = new TestWidget(1);
  auto* a1 = new TestWidget(7);
  auto* b = new TestWidget(7);
  top.AddChild(a, false);
  a->AddChild(a1, false);
  top.AddChild(b, false);
  EXPECT_EQ(top.FindWidgetById(7), a1);  // not top itself; a's subtree before b
  // The search starts below the widget it is called on, so a does not find itself.
  EXPECT_EQ(a->FindWidgetById(1), nullptr);
  EXPECT_EQ(top.FindWidgetById(99), nullptr);
}

TEST(ZqWidgetTree, FindWidgetByIdLooksThroughAScrollContainer) {
  TestWidget top(1);
  auto* content = new TestWidget(2, ZqRect(10, 10, 110, 60));
  auto* inner = new TestWidget(3);
  top.AddChild(content, false);
  content->AddChild(inner, false);
  ZqTestScrollContainer* container = ZqTestScrollContainer::Wrap(content);
  // Wrapping has put the container in content's place, so the searches below must pass through it
  // to reach content and inner.
  EXPECT_EQ(top.GetChildAt(0), container);
  EXPECT_EQ(top.FindWidgetById(2), content);
  EXPECT_EQ(top.FindWidgetById(3), inner);
  // The container and its bars are the container's own, not content.
  EXPECT_EQ(top.FindWidgetById(kZqIdScrollContainer), nullptr);
  EXPECT_EQ(top.FindWidgetById(kZqIdHScrollBar), nullptr);
}

TEST(ZqWidgetTree, AWrappedWidgetReportsItsFormerParent) {
  TestWidget top(1);
  auto* content = new TestWidget(2, ZqRect(10, 10, 110, 60));
  top.AddChild(content, false);
  ZqTestScrollContainer* container = ZqTestScrollContainer::Wrap(content);
  // GetParent skips the container and answers top, so code written for the unwrapped widget keeps
  // working; GetDirectParent shows the real link.
  EXPECT_EQ(content->GetParent(), &top);
  EXPECT_EQ(content->GetDirectParent(), container);
  EXPECT_EQ(content->GetOuterWidget(), container);
  EXPECT_EQ(container->GetInnerWidget(), content);
  // The content is its own inner widget, so the call can be made on either of the two.
  EXPECT_EQ(content->GetInnerWidget(), content);
  EXPECT_EQ(top.GetChild(0), content);
  EXPECT_EQ(top.IndexOfChild(content), 0);
  // IndexOfChild knows the entry by its content alone, and IndexOfDirectChild finds the container
  // in the same place.
  EXPECT_EQ(top.IndexOfChild(container), -1);
  EXPECT_EQ(top.IndexOfDirectChild(container), 0);
  EXPECT_TRUE(content->IsScrollable());
  EXPECT_TRUE(top.IsAncestorOf(content));
  // A wrapped widget is removed with its container.
  EXPECT_TRUE(top.RemoveChild(content, false));
  EXPECT_EQ(container->GetDirectParent(), nullptr);
  // The container comes out with content still inside, so this is the one to delete.
  delete container;
}

TEST_F(RootTest, GetRootFindsTheRootOnlyInAWindowTree) {
  auto* panel = new TestWidget(1);
  auto* child = new TestWidget(2);
  panel->AddChild(child, false);
  // panel is the top of this tree but not a root, so the search upwards ends in null.
  EXPECT_EQ(child->GetRoot(), nullptr);
  root.AddChild(panel, false);
  EXPECT_EQ(child->GetRoot(), &root);
  EXPECT_EQ(root.GetRoot(), &root);
  EXPECT_EQ(root.GetType(), kZqTypeRoot);
  EXPECT_EQ(root.GetId(), -1);
  // A widget with the root's id is not a root.
  TestWidget impostor(-1);
  // The id of -1 alone does not make a widget the root, so GetRoot must not go by it.
  EXPECT_EQ(impostor.GetRoot(), nullptr);
}

TEST_F(RootTest, TheRootStartsHiddenOnOpaqueBlack) {
  EXPECT_FALSE(root.IsVisibleInTree(false));
  EXPECT_EQ(root.GetFillColor(), ZqColor(0, 0, 0, 255));
  EXPECT_EQ(root.GetBounds(), ZqRect(0, 0, 400, 300));
  ZqRootWidget negative(nullptr, -5, 20);
  // A negative width is raised to 0, while the height of 20 is kept.
  EXPECT_EQ(negative.GetBounds(), ZqRect(0, 0, 0, 20));
}

TEST_F(RootTest, AddingASubtreeRegistersItsTickingWidgets) {
  auto* panel = new TestWidget(1);
  auto* ticking = new TestWidget(2);
  auto* quiet = new TestWidget(3);
  // Set while the widget is outside a window tree, where there is no list to join; the entry is
  // made when the subtree reaches the root.
  ticking->SetFlags(kZqFlagTimerTicks, true, false);
  panel->AddChild(ticking, false);
  panel->AddChild(quiet, false);
  root.AddChild(panel, false);
  ASSERT_EQ(root.TimerReceivers().Count(), 1);
  EXPECT_EQ(root.TimerReceivers()[0], ticking);
  // Inside the tree the flag takes effect at once: setting it adds an entry, and clearing it
  // empties that entry.
  quiet->SetFlags(kZqFlagTimerTicks, true, false);
  EXPECT_EQ(root.TimerReceivers().Count(), 2);
  quiet->SetFlags(kZqFlagTimerTicks, false, false);
  EXPECT_EQ(root.TimerReceivers()[1], nullptr);
  // Removing the subtree empties its entries without moving any.
  root.RemoveChild(panel, false);
  EXPECT_EQ(root.TimerReceivers().Count(), 2);
  EXPECT_EQ(root.TimerReceivers()[0], nullptr);
  delete panel;
}

TEST_F(RootTest, ADeletedTickingWidgetLeavesANullEntry) {
  auto* first = new TestWidget(1);
  auto* second = new TestWidget(2);
  for (TestWidget* w : {first, second}) {
    w->SetFlags(kZqFlagTimerTicks, true, false);
    root.AddChild(w, false);
  }
  ASSERT_EQ(root.TimerReceivers().Count(), 2);
  delete first;
  // The list does not shrink, so second keeps index 1 and a loop going over the list by index does
  // not skip it.
  EXPECT_EQ(root.TimerReceivers().Count(), 2);
  EXPECT_EQ(root.TimerReceivers()[0], nullptr);
  EXPECT_EQ(root.TimerReceivers()[1], second);
  EXPECT_EQ(root.GetChildCount(), 1);
  // The empty entry is filled first.
  auto* third = new TestWidget(3);
  third->SetFlags(kZqFlagTimerTicks, true, false);
  root.AddChild(third, false);
  EXPECT_EQ(root.TimerReceivers()[0], third);
}

TEST_F(RootTest, RemovingAWrappedChildEmptiesTheEntriesOfItsContainerAndBars) {
  auto* content = new TestWidget(1, ZqRect(0, 0, 200, 100));
  content->SetFlags(kZqFlagTimerTicks, true, false);
  root.AddChild(content, false);
  // The wrap brings two bars that get entries of their own without a flag being set on them here.
  ZqTestScrollContainer* container = ZqTestScrollContainer::Wrap(content);
  container->SetFlags(kZqFlagTimerTicks, true, false);
  // A reference, not a copy, so holds and the loop below see the list as it is after the removal.
  const auto& entries = root.TimerReceivers();
  auto holds = [&](ZqWidget* w) {
    for (IZqTimerReceiver* e : entries) {
      if (e == w) return true;
    }
    return false;
  };
  ASSERT_TRUE(holds(content));
  ASSERT_TRUE(holds(container->HBar()));
  ASSERT_TRUE(holds(container->VBar()));
  ASSERT_TRUE(holds(container));
  const int32_t count = entries.Count();
  EXPECT_TRUE(root.RemoveChild(content, false));
  EXPECT_EQ(entries.Count(), count);
  // Removing content takes the whole container out, so an entry left for a bar or the container
  // would outlive its widget once that is deleted.
  for (IZqTimerReceiver* e : entries) EXPECT_EQ(e, nullptr);
  delete container;
}

TEST_F(RootTest, DetachChildLeavesTheRootsBookkeeping) {
  auto* child = new TestWidget(1);
  child->SetFlags(kZqFlagTimerTicks, true, false);
  root.AddChild(child, false);
  // Unlike RemoveChild, this undoes the parent link but leaves the timer entry pointing at the
  // child.
  EXPECT_TRUE(root.DetachChild(child));
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_EQ(root.GetChildCount(), 0);
  EXPECT_EQ(root.TimerReceivers()[0], child);
  // Back in the tree before it dies, so that it leaves the entry itself.
  root.AddChild(child, false);
  // Deleted while detached, the child could not reach the root to empty its entry, and the list
  // would keep a dangling pointer.
  delete child;
  EXPECT_EQ(root.TimerReceivers()[0], nullptr);
}

}  // namespace
