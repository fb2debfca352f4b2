/*
 * Checks who hears a widget's notifications and in what form. A notification goes to the widget's
 * own callback and listener and then climbs through its ancestors, scroll containers included,
 * with the original sender and data pointer unchanged. Recorders attached along the way compare
 * codes, senders and contexts. Other tests cover the filter that holds back clicks of disabled
 * widgets, and the window events that a broadcast carries down the tree and that widgets answer
 * with notifications going up.
 */
#include <gtest/gtest.h>

#include "gui/toolkit/core/tests/notify_recorder.h"
#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/testing/test_scroll_container.h"

namespace {

typedef std::vector<std::string> Codes;

TEST(ZqWidgetNotify, CallbackThenListenerThenEveryAncestorWithTheRaisingSender) {
  TestWidget top(1);
  auto* middle = new TestWidget(2);
  auto* leaf = new TestWidget(3);
  top.AddChild(middle, false);
  middle->AddChild(leaf, false);
  NotifyRecorder topHeard, middleHeard, leafHeard;
  // With true the recorder listens as well as taking the callback, which fills both of the lists
  // compared below.
  topHeard.Attach(&top, true);
  middleHeard.Attach(middle, true);
  leafHeard.Attach(leaf, true);

  int32_t payload = 5;
  leaf->SendNotification(ZqFourCC("!xyz"), &payload);
  // The sender stays the leaf at each level, and the data is compared as a pointer, so passing on
  // a copy of the payload would fail.
  const HeardNotification expected{ZqFourCC("!xyz"), leaf, &payload};
  for (NotifyRecorder* r : {&leafHeard, &middleHeard, &topHeard}) {
    EXPECT_EQ(r->heard, std::vector<HeardNotification>{expected});
    EXPECT_EQ(r->listened, std::vector<HeardNotification>{expected});
    EXPECT_EQ(r->contexts, std::vector<void*>{nullptr});
  }
}

TEST(ZqWidgetNotify, ScrollContainerPassesItsContentsNotificationsOn) {
  TestWidget top(1);
  auto* content = new TestWidget(2, ZqRect(0, 0, 50, 50));
  top.AddChild(content, false);
  ZqWidget* container = ZqTestScrollContainer::Wrap(content);
  NotifyRecorder topHeard, containerHeard;
  topHeard.Attach(&top);
  containerHeard.Attach(container);
  content->SendNotification(kZqNotifyProgramValueChange, nullptr);
  EXPECT_EQ(containerHeard.heard.size(), 1u);
  ASSERT_EQ(topHeard.heard.size(), 1u);
  // The container passes the notification on without putting itself in as the sender, so a handler
  // at the top can still tell which widget changed.
  EXPECT_EQ(topHeard.heard[0].sender, content);
}

// A disabled widget still reports timer ticks and values; its clicks stop
// unless it asks for them.
struct ClickFilterCase {
  const char* name;
  bool widgetEnabled;
  bool parentEnabled;
  bool clicksWhileDisabled;
  // Concerns the five click codes only; the timer and value codes are expected in every case.
  bool clicksArrive;
};

class ZqWidgetClickFilter : public ::testing::TestWithParam<ClickFilterCase> {};

TEST_P(ZqWidgetClickFilter, ClicksFollowTheEnabledChain) {
  const ClickFilterCase& c = GetParam();
  TestWidget parent(1);
  auto* widget = new TestWidget(2);
  parent.AddChild(widget, false);
  // Both states are set before the recorder is attached, so what it hears comes from the calls
  // below.
  parent.SetEnabled(c.parentEnabled, false);
  widget->SetEnabled(c.widgetEnabled, false);
  widget->SetFlags(kZqFlagClicksWhileDisabled, c.clicksWhileDisabled, false);
  NotifyRecorder heard;
  heard.Attach(widget);
  for (ZqNotifyCode code :
       {kZqNotifyLeftPress, kZqNotifyLeftRelease, kZqNotifyRightPress, kZqNotifyRightRelease, kZqNotifyDoubleClick}) {
    widget->SendNotification(code, nullptr);
  }
  widget->OnTimer(20);
  // The two values differ from each other, so the second call is a real change too. User and
  // program changes have separate codes.
  widget->SetValue(3, kZqNotifyUserValueChange, false);
  widget->SetValue(4, kZqNotifyProgramValueChange, false);
  Codes expected;
  // The clicks are either all there or all missing, and the order follows the calls above.
  if (c.clicksArrive) expected = {"!lc_", "!lcu", "!rc_", "!rcu", "!dc_"};
  for (const char* code : {"!tim", "!avc", "!pvc"}) expected.push_back(code);
  EXPECT_EQ(heard.Codes(), expected);
}

// A disabled parent stops the clicks of a widget that is itself enabled. The flag lets them
// through whether the widget or its parent is the disabled one.
INSTANTIATE_TEST_SUITE_P(Cases, ZqWidgetClickFilter,
                         ::testing::Values(ClickFilterCase{"Enabled", true, true, false, true},
                                           ClickFilterCase{"Disabled", false, true, false, false},
                                           ClickFilterCase{"ParentDisabled", true, false, false, false},
                                           ClickFilterCase{"DisabledWithFlag0x80", false, true, true, true},
                                           ClickFilterCase{"ParentDisabledWithFlag0x80", true, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZqWidgetNotify, TimerTickCarriesTheMilliseconds) {
  TestWidget widget(1);
  int32_t seen = 0;
  // The callback captures nothing, so the result travels through the user pointer, and the tick
  // count arrives as a pointer to an int32_t.
  widget.SetNotifyCallback(
      [](ZqNotifyCode code, ZqWidget*, void* data, void* user) {
        if (code == kZqNotifyTimer) *static_cast<int32_t*>(user) = *static_cast<int32_t*>(data);
      },
      &seen);
  widget.OnTimer(1234);
  EXPECT_EQ(seen, 1234);
}

TEST(ZqWidgetNotify, SetListenerClearsTheContext) {
  TestWidget widget(1);
  NotifyRecorder listener;
  // Plants an old context first; without the reset in SetListener the new listener would be handed
  // this pointer.
  widget.Data().listenerContext = &widget;
  widget.SetListener(&listener);
  widget.SendNotification(kZqNotifyTimer, nullptr);
  EXPECT_EQ(listener.contexts, std::vector<void*>{nullptr});
}

struct WindowEventCase {
  const char* name;
  uint32_t event;
  const char* notification;  // null: none
};

class ZqWidgetWindowEvent : public ::testing::TestWithParam<WindowEventCase> {};

TEST_P(ZqWidgetWindowEvent, BaseSendsItsNotification) {
  const WindowEventCase& c = GetParam();
  TestWidget widget(1);
  NotifyRecorder heard;
  heard.Attach(&widget);
  widget.OnWindowEvent(c.event);
  // A null entry expects complete silence, which holds for the skin event as well as for an
  // unknown code.
  EXPECT_EQ(heard.Codes(), c.notification ? Codes{c.notification} : Codes{});
  if (!heard.heard.empty()) {
    EXPECT_EQ(heard.heard[0].sender, &widget);
    EXPECT_EQ(heard.heard[0].data, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ZqWidgetWindowEvent,
                         ::testing::Values(WindowEventCase{"SkinBuilt", kZqWindowEventSkinBuilt, nullptr},
                                           WindowEventCase{"RootDetached", kZqWindowEventRootDetached, "!rwd"},
                                           WindowEventCase{"WindowClosed", kZqWindowEventWindowClosed, "!hwc"},
                                           WindowEventCase{"LayerEnding", kZqWindowEventLayerEnding, "!ule"},
                                           WindowEventCase{"Unknown", 0x12345678u, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Records the widgets an event reaches.
class EventWidget : public TestWidget {
 public:
  EventWidget(int32_t id, std::vector<int32_t>* log) : TestWidget(id, ZqRect(0, 0, 40, 40)), log_(log) {}
  void OnWindowEvent(uint32_t code) override {
    // Logged before the base class acts, so the list shows the order in which the event arrives.
    log_->push_back(GetId());
    // The base class sends the notification that the broadcast test counts at the top.
    TestWidget::OnWindowEvent(code);
  }

 private:
  std::vector<int32_t>* log_;
};

TEST(ZqWidgetNotify, BroadcastReachesTheTreeInPreOrderThroughScrollContainers) {
  std::vector<int32_t> log;
  EventWidget top(1, &log);
  auto* a = new EventWidget(2, &log);
  auto* a1 = new EventWidget(3, &log);
  auto* b = new EventWidget(4, &log);
  top.AddChild(a, false);
  a->AddChild(a1, false);
  top.AddChild(b, false);
  // Puts a container between the top and this widget. The container and its bars write no log
  // entry, so the ids below show only that the event passed through.
  ZqTestScrollContainer::Wrap(a);
  NotifyRecorder heard;
  heard.Attach(&top);
  // The event goes down to the four logging widgets, the container and its two bars, and each
  // sends one notification up, which makes seven at the top.
  top.BroadcastWindowEvent(kZqWindowEventWindowClosed);
  EXPECT_EQ(log, (std::vector<int32_t>{1, 2, 3, 4}));
  // Every widget's '!hwc' climbs to the top: the three events and those of
  // the container and its two bars.
  EXPECT_EQ(heard.heard.size(), 7u);
}

}  // namespace
