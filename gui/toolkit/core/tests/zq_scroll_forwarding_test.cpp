// Making widgets scrollable through the registered creator, and the scroll
// interface a wrapped widget forwards to its container.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_scroll_container_base.h"
#include "gui/toolkit/testing/test_scroll_container.h"

namespace {

// Wraps a panel in a recording test container and checks both sides of the arrangement: where the
// container sits in the widget tree, and what reaches it when the scroll interface is called on
// the panel. Setup registers the container's creator before anything is made scrollable, and
// teardown unregisters it, because the registration is shared by the tests in the process. The
// panel is the parent's second child, so the checks on index 1 show that wrapping and unwrapping
// keep its place among its siblings. The derived fixtures reuse this setup for the table of
// forwarded calls and for copying a wrapped panel.
class ScrollForwarding : public ::testing::Test {
 protected:
  void SetUp() override {
    ZqSetScrollContainerCreator(&ZqTestScrollContainer::Create);
    parent.AddChild(new ZqPanelWidget(9, ZqRect(0, 0, 5, 5), ZqColor()), false);
    panel = new ZqPanelWidget(1, ZqRect(10, 20, 110, 70), ZqColor());
    parent.AddChild(panel, false);
  }
  void TearDown() override { ZqSetScrollContainerCreator(nullptr); }
  // The cast is unchecked, so it holds only for a container made by the test creator. Tests that
  // look at a copy's container use dynamic_cast and check the result instead.
  ZqTestScrollContainer* Container() const { return static_cast<ZqTestScrollContainer*>(panel->GetScrollContainer()); }

  ZqPanelWidget parent{0, ZqRect(0, 0, 300, 200), ZqColor()};
  ZqPanelWidget* panel = nullptr;
};

TEST_F(ScrollForwarding, PlainWidgetRefuses) {
  auto* plain = new TestWidget(2, ZqRect(0, 0, 10, 10));
  parent.AddChild(plain, false);
  // A creator is registered here, so the refusal comes from the widget itself, and its place in
  // the tree stays as it was.
  EXPECT_FALSE(plain->MakeScrollable(ZqPoint(100, 100), 0));
  EXPECT_FALSE(plain->IsScrollable());
  EXPECT_EQ(plain->GetDirectParent(), &parent);
}

TEST_F(ScrollForwarding, WithoutACreatorNothingWraps) {
  ZqSetScrollContainerCreator(nullptr);
  EXPECT_FALSE(panel->MakeScrollable(ZqPoint(), 0));
  EXPECT_FALSE(panel->IsScrollable());
}

TEST_F(ScrollForwarding, WrappingTakesThePlaceInTheParent) {
  ASSERT_TRUE(panel->MakeScrollable(ZqPoint(400, 0), 3));
  ZqTestScrollContainer* container = Container();
  ASSERT_NE(container, nullptr);
  // The two parent getters differ once wrapped: GetParent skips the container and still names the
  // logical parent, while GetDirectParent returns the container.
  EXPECT_EQ(panel->GetParent(), &parent);
  EXPECT_EQ(panel->GetDirectParent(), container);
  EXPECT_EQ(parent.GetChildAt(1), container);
  EXPECT_EQ(container->GetBounds(), ZqRect(10, 20, 110, 70));
  // A zero side is the widget's own.
  EXPECT_EQ(container->createdSize, ZqPoint(400, 50));
  // The flags given to MakeScrollable reach the creator unchanged.
  EXPECT_EQ(container->createdFlags, 3u);
  // Wrapping a wrapped widget succeeds but keeps the existing container instead of nesting a
  // second one.
  EXPECT_TRUE(panel->MakeScrollable(ZqPoint(1, 1), 0));
  EXPECT_EQ(Container(), container);
}

TEST_F(ScrollForwarding, ContentSizeLessTheBorder) {
  panel->SetBorderColor(ZqColor(1, 1, 1, 255), false);
  panel->SetBorderWidth(3, false);
  ASSERT_TRUE(panel->MakeScrollable(ZqPoint(0, 0), 0));
  // The border is taken off both sides: 100 - 2 * 3 = 94 wide and 50 - 2 * 3 = 44 high.
  EXPECT_EQ(Container()->createdSize, ZqPoint(94, 44));
}

TEST_F(ScrollForwarding, UnwrappingGivesThePlaceBack) {
  // Unwrapping a widget that was never wrapped must do no harm; the wrap that follows still works.
  panel->MakeUnscrollable();
  ASSERT_TRUE(panel->MakeScrollable(ZqPoint(), 0));
  panel->MakeUnscrollable();
  EXPECT_FALSE(panel->IsScrollable());
  EXPECT_EQ(panel->GetDirectParent(), &parent);
  EXPECT_EQ(parent.GetChildAt(1), panel);
  EXPECT_EQ(panel->GetBounds(), ZqRect(10, 20, 110, 70));
}

// Without a container the getters give neutral values, points map to themselves, and a setter is
// simply ignored.
TEST_F(ScrollForwarding, UnwrappedAnswers) {
  EXPECT_EQ(panel->GetScrollPosition(), ZqPoint(0, 0));
  EXPECT_EQ(panel->ContentToView(ZqPoint(5, 6)), ZqPoint(5, 6));
  EXPECT_EQ(panel->GetScrollAnimationTime(), 0);
  EXPECT_EQ(panel->GetHPageIndex(), 0);
  EXPECT_EQ(panel->GetVScrollBar(), nullptr);
  panel->SetHStepIndex(3, 0);
}

// One row of the forwarding table: the call made on the wrapped panel and the text the container
// should record for it. The name becomes part of the test's name, so it must be unique and hold
// only characters that gtest accepts there.
struct ForwardCase {
  const char* name;
  std::function<void(ZqWidget*)> call;
  const char* heard;
};

class ScrollForwardingCalls : public ScrollForwarding, public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(ScrollForwardingCalls, SameCallOnTheContainer) {
  ASSERT_TRUE(panel->MakeScrollable(ZqPoint(), 0));
  GetParam().call(panel);
  // Comparing the whole list also proves that the call was forwarded exactly once and that
  // wrapping itself recorded nothing.
  EXPECT_EQ(Container()->calls, std::vector<std::string>({GetParam().heard}));
}

// Kept at namespace scope so that the lambda in the table can use it without a capture, which
// keeps the row's form like the others.
ZqPoint gSize(30, 40);

// Booleans are recorded as 1 or 0. The numeric getters expect 7, the test container's answer,
// which an unwrapped panel would not give: its page index, for one, is 0. Most horizontal and
// vertical pairs use different arguments, so a call sent to the wrong axis shows up in the text.
INSTANTIATE_TEST_SUITE_P(
    Table, ScrollForwardingCalls,
    ::testing::Values(
        ForwardCase{"SetContentSize", [](ZqWidget* w) { w->SetContentSize(gSize, true); }, "SetContentSize 30,40,1"},
        ForwardCase{"SetSnapOrigin", [](ZqWidget* w) { w->SetSnapOrigin(1, 2); }, "SetSnapOrigin 1,2"},
        ForwardCase{"SetScrollStretch", [](ZqWidget* w) { w->SetScrollStretch(3, 4); }, "SetScrollStretch 3,4"},
        ForwardCase{"SetFlingTime", [](ZqWidget* w) { w->SetFlingTime(250); }, "SetFlingTime 250"},
        ForwardCase{"SetScrollEasing", [](ZqWidget* w) { w->SetScrollEasing(5); }, "SetScrollEasing 5"},
        ForwardCase{"GetHScrollBar", [](ZqWidget* w) { w->GetHScrollBar(); }, "GetHScrollBar"},
        ForwardCase{"GetVScrollBar", [](ZqWidget* w) { w->GetVScrollBar(); }, "GetVScrollBar"},
        ForwardCase{"SetHScrollBarMode", [](ZqWidget* w) { w->SetHScrollBarMode(2, true); },
                    "SetHScrollBarMode 2,1"},
        ForwardCase{"GetHScrollBarMode", [](ZqWidget* w) { EXPECT_EQ(w->GetHScrollBarMode(), 7); },
                    "GetHScrollBarMode"},
        ForwardCase{"SetVScrollBarMode", [](ZqWidget* w) { w->SetVScrollBarMode(1, false); },
                    "SetVScrollBarMode 1,0"},
        ForwardCase{"GetVScrollBarMode", [](ZqWidget* w) { EXPECT_EQ(w->GetVScrollBarMode(), 7); },
                    "GetVScrollBarMode"},
        ForwardCase{"SetHScrollStep", [](ZqWidget* w) { w->SetHScrollStep(8, 80, 1, true); },
                    "SetHScrollStep 8,80,1,1"},
        ForwardCase{"SetHLineStep", [](ZqWidget* w) { w->SetHLineStep(9, false); }, "SetHLineStep 9,0"},
        ForwardCase{"GetHPageSize", [](ZqWidget* w) { EXPECT_EQ(w->GetHPageSize(), 7); }, "GetHPageSize"},
        ForwardCase{"SetVScrollStep", [](ZqWidget* w) { w->SetVScrollStep(6, 60, 2, false); },
                    "SetVScrollStep 6,60,2,0"},
        ForwardCase{"SetVLineStep", [](ZqWidget* w) { w->SetVLineStep(4, true); }, "SetVLineStep 4,1"},
        ForwardCase{"GetVPageSize", [](ZqWidget* w) { EXPECT_EQ(w->GetVPageSize(), 7); }, "GetVPageSize"},
        ForwardCase{"SetScrollPosition", [](ZqWidget* w) { w->SetScrollPosition(ZqPoint(5, 6), 100); },
                    "SetScrollPosition 5,6,100"},
        ForwardCase{"ScrollRectIntoView", [](ZqWidget* w) { w->ScrollRectIntoView(ZqRect(1, 2, 3, 4), 9); },
                    "ScrollRectIntoView 1,2,3,4,9"},
        ForwardCase{"SetHScrollPosition", [](ZqWidget* w) { w->SetHScrollPosition(11, 1); },
                    "SetHScrollPosition 11,1"},
        ForwardCase{"ScrollHBy", [](ZqWidget* w) { w->ScrollHBy(-3, 2); }, "ScrollHBy -3,2"},
        ForwardCase{"SetVScrollPosition", [](ZqWidget* w) { w->SetVScrollPosition(12, 3); },
                    "SetVScrollPosition 12,3"},
        ForwardCase{"ScrollVBy", [](ZqWidget* w) { w->ScrollVBy(4, 0); }, "ScrollVBy 4,0"},
        ForwardCase{"SetHPageIndex", [](ZqWidget* w) { w->SetHPageIndex(2, 5); }, "SetHPageIndex 2,5"},
        ForwardCase{"ScrollHByPages", [](ZqWidget* w) { w->ScrollHByPages(-1, 0); }, "ScrollHByPages -1,0"},
        ForwardCase{"GetHPageIndex", [](ZqWidget* w) { EXPECT_EQ(w->GetHPageIndex(), 7); }, "GetHPageIndex"},
        ForwardCase{"SetVPageIndex", [](ZqWidget* w) { w->SetVPageIndex(3, 6); }, "SetVPageIndex 3,6"},
        ForwardCase{"ScrollVByPages", [](ZqWidget* w) { w->ScrollVByPages(2, 0); }, "ScrollVByPages 2,0"},
        ForwardCase{"GetVPageIndex", [](ZqWidget* w) { EXPECT_EQ(w->GetVPageIndex(), 7); }, "GetVPageIndex"},
        ForwardCase{"ScrollHBySteps", [](ZqWidget* w) { w->ScrollHBySteps(5, 1); }, "ScrollHBySteps 5,1"},
        ForwardCase{"GetHStepIndex", [](ZqWidget* w) { EXPECT_EQ(w->GetHStepIndex(), 7); }, "GetHStepIndex"},
        ForwardCase{"ScrollVBySteps", [](ZqWidget* w) { w->ScrollVBySteps(-2, 1); }, "ScrollVBySteps -2,1"},
        ForwardCase{"GetVStepIndex", [](ZqWidget* w) { EXPECT_EQ(w->GetVStepIndex(), 7); }, "GetVStepIndex"}),
    [](const ::testing::TestParamInfo<ForwardCase>& info) { return std::string(info.param.name); });

TEST_F(ScrollForwarding, TheFiveWorkedOutFromTheContainer) {
  ASSERT_TRUE(panel->MakeScrollable(ZqPoint(), 0));
  ZqTestScrollContainer* c = Container();
  panel->SetScrollAnimationTime(120);
  EXPECT_EQ(c->scrollAnimationTime, 120);
  EXPECT_EQ(panel->GetScrollAnimationTime(), 120);
  c->position = ZqPoint(4, 9);
  // The scroll position is subtracted from the content point: 10 - 4 = 6 and 10 - 9 = 1.
  EXPECT_EQ(panel->ContentToView(ZqPoint(10, 10)), ZqPoint(6, 1));
  EXPECT_EQ(panel->GetScrollPosition(), ZqPoint(4, 9));
  // Step 3 lands on x = 30, so the container's horizontal step is 10 here, and y keeps its 9.
  panel->SetHStepIndex(3, 50);
  EXPECT_EQ(c->position, ZqPoint(30, 9));
  c->lineStep = ZqPoint(0, 5);
  // The vertical step is now 5, so index 2 gives y = 10 while x stays at 30.
  panel->SetVStepIndex(2, 0);
  EXPECT_EQ(c->position, ZqPoint(30, 10));
  // A step index is turned into a position first, so the container hears SetScrollPosition with
  // the given time and not a step call.
  EXPECT_EQ(c->calls, std::vector<std::string>({"SetScrollPosition 30,9,50", "SetScrollPosition 30,10,0"}));
  // The container keeps these for itself: on it they do nothing.
  c->calls.clear();
  c->SetHStepIndex(1, 0);
  EXPECT_TRUE(c->calls.empty());
}

}  // namespace

namespace {

// A wrapped panel with a child, a coloured container border, bar looks and
// steps of its own, copied whole into a fresh panel.
class ScrollableCopy : public ScrollForwarding {
 protected:
  // Gives the source container values that a newly made one would not be expected to have, so that
  // finding them on a copy shows they were carried over. The child with id 77 tells a deep copy of
  // the bar from one that takes only its looks.
  void SetUp() override {
    ScrollForwarding::SetUp();
    panel->AddChild(new ZqPanelWidget(5, ZqRect(0, 0, 20, 20), ZqColor()), false);
    ASSERT_TRUE(panel->MakeScrollable(ZqPoint(400, 300), 3));
    ZqTestScrollContainer* source = Container();
    source->SetBorderColor(ZqColor(10, 20, 30, 255), false);
    source->SetBorderWidth(2, false);
    source->HBar()->SetFillColor(ZqColor(200, 0, 0, 255), false);
    source->VBar()->SetFillColor(ZqColor(0, 200, 0, 255), false);
    source->VBar()->AddChild(new ZqPanelWidget(77, ZqRect(0, 0, 4, 4), ZqColor()), false);
    source->lineStep = ZqPoint(5, 6);
    source->defaultLineStep = ZqPoint(30, 40);
  }
};

TEST_F(ScrollableCopy, DeepCopyIsWrappedInANewContainerWithTheSameSettings) {
  ZqWidget* copy = panel->Clone(true);
  ASSERT_NE(copy, nullptr);
  auto* container = dynamic_cast<ZqTestScrollContainer*>(copy->GetScrollContainer());
  ASSERT_NE(container, nullptr);
  EXPECT_NE(container, Container());
  EXPECT_EQ(copy->GetDirectParent(), container);
  // The new container is created with the panel's own 100 x 50 and no flags, not with the 400 x
  // 300 and flags 3 that wrapped the source. The remaining settings arrive through
  // CopyScrollSettings.
  EXPECT_EQ(container->createdSize, ZqPoint(100, 50));
  EXPECT_EQ(container->createdFlags, 0u);
  EXPECT_EQ(container->calls, std::vector<std::string>{"CopyScrollSettings"});
  EXPECT_EQ(container->GetBorderColor(), ZqColor(10, 20, 30, 255));
  EXPECT_EQ(container->GetBorderWidth(), 2);
  EXPECT_EQ(container->lineStep, ZqPoint(5, 6));
  EXPECT_EQ(container->defaultLineStep, ZqPoint(30, 40));
  // The bars look like the source's, deeply, and are still the container's.
  EXPECT_EQ(container->HBar()->GetFillColor(), ZqColor(200, 0, 0, 255));
  EXPECT_EQ(container->VBar()->GetFillColor(), ZqColor(0, 200, 0, 255));
  EXPECT_EQ(container->VBar()->GetChildCount(), 1);
  // Copying the looks must not replace the bar widgets or move them out of the new container.
  EXPECT_EQ(container->HBar()->GetDirectParent(), container);
  EXPECT_EQ(container->VBar()->GetDirectParent(), container);
  // The content's own children are copied under the content, not the container.
  ASSERT_EQ(copy->GetChildCount(), 1);
  EXPECT_EQ(copy->GetChildAt(0)->GetId(), 5);
  // The source keeps its own container.
  EXPECT_EQ(panel->GetDirectParent(), Container());
  EXPECT_EQ(parent.GetChildAt(1), Container());
  delete container;  // takes its content with it
}

TEST_F(ScrollableCopy, CopyAddedToAParentEntersThroughItsContainer) {
  ZqWidget* copy = panel->Clone(false);
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->IsScrollable());
  // A shallow copy leaves the children behind but is still wrapped.
  EXPECT_EQ(copy->GetChildCount(), 0);
  ASSERT_TRUE(parent.AddChild(copy, false));
  // Index 2 follows the sibling with id 9 and the source's container. AddChild is given the
  // content, yet the container is what enters the parent's list.
  EXPECT_EQ(parent.GetChildAt(2), copy->GetScrollContainer());
  EXPECT_EQ(copy->GetParent(), &parent);
}

TEST_F(ScrollableCopy, WithoutACreatorTheCopyStaysPlain) {
  // Cleared only after the source was wrapped in setup, so the source stays scrollable while its
  // copy finds no creator.
  ZqSetScrollContainerCreator(nullptr);
  ZqWidget* copy = panel->Clone(true);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->IsScrollable());
  EXPECT_EQ(copy->GetChildCount(), 1);
  // With no container around it and no parent, the copy is deleted directly.
  delete copy;
}

TEST_F(ScrollableCopy, CopyingOverAWrappedWidgetReplacesItsContainer) {
  auto* target = new ZqPanelWidget(3, ZqRect(0, 0, 60, 40), ZqColor());
  // The target starts with a container of its own, made for its 60 x 40 size.
  ASSERT_TRUE(target->MakeScrollable(ZqPoint(), 0));
  target->CopyFrom(panel, false);
  auto* container = dynamic_cast<ZqTestScrollContainer*>(target->GetScrollContainer());
  ASSERT_NE(container, nullptr);
  // The size is the source panel's, not the target's 60 x 40, which shows that the container was
  // created anew during the copy.
  EXPECT_EQ(container->createdSize, ZqPoint(100, 50));
  EXPECT_EQ(container->lineStep, ZqPoint(5, 6));
  // The target was never given a parent, so the test frees it by deleting the container that holds
  // it.
  delete container;
}

}  // namespace
