// The root's dispatch of mouse, key, character and timer events, its
// sizing and its cursor, through a recording window port.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/toolkit/core/tests/notify_recorder.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/testing/test_window_port.h"

namespace {

// Logs the input it receives, one line per call.
class InputWidget : public ZqWidget {
 public:
  // The log is shared between widgets, so it shows the order of calls across them and not just
  // within one.
  InputWidget(const ZqRect& rect, std::vector<std::string>* log, const char* name)
      : ZqWidget(0, rect, ZqColor(), nullptr), log_(log), name_(name) {}

  // Points arrive in the widget's own coordinates: a press at (20, 20) on a widget placed at (10,
  // 10) is logged as 10,10.
  void OnMouseDown(ZqPoint p, int32_t button, uint8_t m) override { Log("down", p, button, m); }
  void OnMouseUp(bool inside, ZqPoint p, int32_t button, uint8_t m) override {
    Log(inside ? "up-in" : "up-out", p, button, m);
    // Drops the capture from inside the handler, before the root has finished with the release.
    if (clearCaptureOnUp) GetRoot()->SetCaptureWidget(nullptr);
  }
  void OnDoubleClick(ZqPoint p, int32_t button, uint8_t m) override { Log("dbl", p, button, m); }
  void OnMouseEnter(ZqPoint p, uint8_t m) override { Log("enter", p, 0, m); }
  void OnMouseMove(ZqPoint p, uint8_t m) override { Log("move", p, 0, m); }
  void OnMouseLeave(ZqPoint p, uint8_t m) override { Log("leave", p, 0, m); }
  // The unnamed first point is not logged. The line shows the current position, which may lie
  // outside the widget.
  void OnMouseDrag(bool inside, ZqPoint, ZqPoint p, uint8_t m) override {
    Log(inside ? "drag-in" : "drag-out", p, 0, m);
  }
  void OnKeyDown(ZqKeyCode key, uint8_t m, bool repeat) override {
    // The key code goes where the other lines have the button, so b6 in a key line means key 6.
    Log(repeat ? "key-repeat" : "key-down", ZqPoint(), key, m);
  }
  // Copies by count, so a character of several bytes is logged whole.
  void OnChar(const char* utf8, int32_t count) override { log_->push_back(name_ + ":char:" + std::string(utf8, count)); }
  bool GetCursorForEvent(int32_t kind, int32_t button, ZqPoint p, uint8_t m, ZqCursorId* cursor) override {
    // Keeps the base class's answer on whether a cursor is set, but replaces the cursor itself
    // with the one the test chose.
    const bool set = ZqWidget::GetCursorForEvent(kind, button, p, m, cursor);
    *cursor = this->cursor;
    return set;
  }

  bool clearCaptureOnUp = false;
  ZqCursorId cursor = kZqCursorHand;

 private:
  void Log(const char* what, ZqPoint p, int32_t b, uint8_t m) {
    log_->push_back(name_ + ":" + what + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " b" +
                    std::to_string(b) + " m" + std::to_string(m));
  }
  std::vector<std::string>* log_;
  std::string name_;
};

class RootDispatch : public ::testing::Test {
 protected:
  // The widgets lie apart, with a at x 10 to 60 and b at 100 to 150, so one move can leave the
  // first and enter the second. The root takes them over, and the tests do not free them in
  // general.
  void SetUp() override {
    a = new InputWidget(ZqRect(10, 10, 60, 60), &log, "a");
    b = new InputWidget(ZqRect(100, 10, 150, 60), &log, "b");
    root.AddChild(a, false);
    root.AddChild(b, false);
    recA.Attach(a);
    recB.Attach(b);
  }
  ZqTestWindowPort port{300, 200};
  // Refers to the port's own root, so port must be declared before it.
  ZqRootWidget& root = port.Root();
  std::vector<std::string> log;
  InputWidget* a = nullptr;
  InputWidget* b = nullptr;
  NotifyRecorder recA;
  NotifyRecorder recB;
};

using Codes = std::vector<std::string>;

// What a notification's data held when it was sent: the point of click,
// hover and press codes, the int32 of key codes, the byte of '!rwr'.
struct DataRecorder {
  // Hands over its own address as the callback's context, so a recorder must not move or go away
  // while notifications can still arrive.
  void Attach(ZqWidget* widget) { widget->SetNotifyCallback(&DataRecorder::Callback, this); }
  static void Callback(ZqNotifyCode code, ZqWidget*, void* data, void* self) {
    auto* r = static_cast<DataRecorder*>(self);
    r->codes.push_back(CodeText(code));
    if (!data) {
      // Records a 0 when there is no data, so codes and values stay the same length and entries
      // with the same index belong together.
      r->values.push_back(0);
    } else if (code == kZqNotifyRootResized || code == kZqNotifyFocusChanged) {
      // What data points to depends on the code, so it must be cast by code. These two carry a
      // single byte, and reading more would go past it.
      r->values.push_back(*static_cast<uint8_t*>(data));
    } else if (code == kZqNotifyKeyDown || code == kZqNotifyKeyUp || code == kZqNotifyKeyRepeat) {
      r->values.push_back(*static_cast<int32_t*>(data));
    } else {
      const ZqPoint p = *static_cast<ZqPoint*>(data);
      // Packs the point into one number: (110, 10) becomes 110010. Widening x first keeps the
      // product in 64 bits.
      r->values.push_back(int64_t{p.x} * 1000 + p.y);
    }
  }
  std::vector<std::string> codes;
  std::vector<int64_t> values;
};

TEST_F(RootDispatch, RightPressDoesNotCaptureAndMovesFollowThePointer) {
  root.HandleMouse(kZqMousePress, kZqButtonRight, ZqPoint(20, 20), 0);
  EXPECT_EQ(recA.Codes(), Codes({"!rc_"}));
  EXPECT_EQ(log, std::vector<std::string>({"a:down 10,10 b1 m0"}));
  EXPECT_EQ(root.GetCaptureWidget(), nullptr);
  log.clear();
  root.HandleMouse(kZqMouseMove, 0, ZqPoint(110, 20), 0);
  // The move enters b, at (110 - 100, 20 - 10), before it is delivered there. There is no leave
  // for a, because a press alone does not make it the hovered widget.
  EXPECT_EQ(log, std::vector<std::string>({"b:enter 10,10 b0 m0", "b:move 10,10 b0 m0"}));
}

TEST_F(RootDispatch, LeftReleaseOutsideTheCapturingWidget) {
  DataRecorder data;
  data.Attach(a);
  root.HandleMouse(kZqMousePress, kZqButtonLeft, ZqPoint(20, 20), 0);
  EXPECT_EQ(root.GetCaptureWidget(), a);
  // The point lies over b, but the capture sends the move to a as a drag, in a's coordinates: 120
  // - 10 = 110.
  root.HandleMouse(kZqMouseMove, 0, ZqPoint(120, 20), 0);
  root.HandleMouse(kZqMouseRelease, kZqButtonLeft, ZqPoint(120, 20), 0);
  EXPECT_EQ(log, std::vector<std::string>(
                     {"a:down 10,10 b0 m0", "a:drag-out 110,10 b0 m0", "a:up-out 110,10 b0 m0"}));
  // A release outside the capturing widget sends "!lcu", with the release point and not the
  // pressed one. The capture ends with it.
  EXPECT_EQ(data.codes, Codes({"!lc_", "!lcu"}));
  EXPECT_EQ(data.values, std::vector<int64_t>({10 * 1000 + 10, 110 * 1000 + 10}));
  EXPECT_EQ(root.GetCaptureWidget(), nullptr);
}

// Receivers tell an Alt-click from a Ctrl-click by the click data.
TEST_F(RootDispatch, ClicksCarryTheirModifiersAfterThePoint) {
  std::vector<int32_t> modifiers;
  a->SetNotifyCallback(
      [](ZqNotifyCode, ZqWidget*, void* data, void* out) {
        // DataRecorder reads the same data as a ZqPoint, which works because the point comes first
        // in the click data. The lambda captures nothing, so that it converts to a plain function
        // pointer, and gets the vector through the context.
        static_cast<std::vector<int32_t>*>(out)->push_back(static_cast<ZqClickData*>(data)->modifiers);
      },
      &modifiers);
  root.HandleMouse(kZqMousePress, kZqButtonLeft, ZqPoint(20, 20), kZqModAlt);
  // Released outside a, so this also covers the notification that goes to the capturing widget.
  root.HandleMouse(kZqMouseRelease, kZqButtonLeft, ZqPoint(120, 20), kZqModCtrl);
  root.HandleMouse(kZqMouseDoubleClick, kZqButtonLeft, ZqPoint(20, 20), kZqModShift);
  root.HandleMouse(kZqMousePress, kZqButtonRight, ZqPoint(20, 20), kZqModWindows);
  EXPECT_EQ(modifiers, std::vector<int32_t>({kZqModAlt, kZqModCtrl, kZqModShift, kZqModWindows}));
}

// The root looks at the capture again after OnMouseUp. Once the handler has cleared it, no release
// notification follows.
TEST_F(RootDispatch, MouseUpThatClearsTheCaptureSendsNoRelease) {
  a->clearCaptureOnUp = true;
  root.HandleMouse(kZqMousePress, kZqButtonLeft, ZqPoint(20, 20), 0);
  root.HandleMouse(kZqMouseRelease, kZqButtonLeft, ZqPoint(20, 20), 0);
  EXPECT_EQ(recA.Codes(), Codes({"!lc_"}));
}

// With the flag a double click takes the press path in full, both the handler and the code. The
// disabled b shows the other side: the notification goes out as a double click, while its handler
// is not called.
TEST_F(RootDispatch, DoubleClickAsPress) {
  a->SetFlags(kZqFlagDoubleClickAsPress, true, false);
  root.HandleMouse(kZqMouseDoubleClick, kZqButtonLeft, ZqPoint(20, 20), 0);
  EXPECT_EQ(log, std::vector<std::string>({"a:down 10,10 b0 m0"}));
  EXPECT_EQ(recA.Codes(), Codes({"!lc_"}));
  log.clear();
  b->SetEnabled(false, false);
  b->SetFlags(kZqFlagClicksWhileDisabled, true, false);
  root.HandleMouse(kZqMouseDoubleClick, kZqButtonLeft, ZqPoint(120, 20), 0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(recB.Codes(), Codes({"!dc_"}));
}

TEST_F(RootDispatch, PressOnADisabledWidget) {
  // Focusable, so that the missing focus below comes from the widget being disabled.
  a->SetFlags(kZqFlagFocusable, true, false);
  a->SetEnabled(false, false);
  root.HandleMouse(kZqMousePress, kZqButtonLeft, ZqPoint(20, 20), 0);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(recA.heard.empty());
  EXPECT_EQ(root.GetFocusedWidget(), nullptr);
  EXPECT_EQ(root.GetCaptureWidget(), nullptr);
  // The flag lets the notification through, but OnMouseDown still must not run on a disabled
  // widget.
  a->SetFlags(kZqFlagClicksWhileDisabled, true, false);
  root.HandleMouse(kZqMousePress, kZqButtonLeft, ZqPoint(20, 20), 0);
  EXPECT_EQ(recA.Codes(), Codes({"!lc_"}));
  EXPECT_TRUE(log.empty());
}

TEST_F(RootDispatch, PressFocusesTheNearestFocusableAncestor) {
  // Placed in a's coordinates, so it covers 15 to 30 in the root and the press at (20, 20) lands
  // on it.
  auto* inner = new InputWidget(ZqRect(5, 5, 20, 20), &log, "inner");
  a->AddChild(inner, false);
  a->SetFlags(kZqFlagFocusable, true, false);
  root.HandleMouse(kZqMousePress, kZqButtonLeft, ZqPoint(20, 20), 0);
  EXPECT_EQ(root.GetFocusedWidget(), a);
  // Focus and capture part here: the focus climbs to an ancestor that can take it, while the
  // capture stays with the widget that was hit.
  EXPECT_EQ(root.GetCaptureWidget(), inner);
}

TEST_F(RootDispatch, NoHoverWidgetKeepsTheOldHover) {
  root.HandleMouse(kZqMouseMove, 0, ZqPoint(20, 20), 0);
  b->SetFlags(kZqFlagNoHover, true, false);
  log.clear();
  recA.heard.clear();
  // A widget with the no-hover flag is passed over altogether: a gets no leave, b no enter and no
  // move.
  root.HandleMouse(kZqMouseMove, 0, ZqPoint(120, 20), 0);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(recA.heard.empty());
  EXPECT_TRUE(recB.heard.empty());
  EXPECT_EQ(root.GetHoveredWidget(), a);
  b->SetFlags(kZqFlagNoHover, false, false);
  root.HandleMouse(kZqMouseMove, 0, ZqPoint(120, 20), 0);
  // The leave reaches the old widget first, in its own coordinates, with a point that lies outside
  // it. The enter and the move then follow on the new one.
  EXPECT_EQ(log, std::vector<std::string>({"a:leave 110,10 b0 m0", "b:enter 20,10 b0 m0", "b:move 20,10 b0 m0"}));
  EXPECT_EQ(recA.Codes(), Codes({"!ml_"}));
  EXPECT_EQ(recB.Codes(), Codes({"!me_"}));
}

TEST_F(RootDispatch, SameCursorIsResentOnlyAfterAPause) {
  root.HandleMouse(kZqMouseMove, 0, ZqPoint(20, 20), 0);
  ASSERT_EQ(port.cursors, std::vector<ZqCursorId>({kZqCursorHand}));
  // A pause of exactly 500 does not yet resend the cursor.
  port.now += 500;
  root.HandleMouse(kZqMouseMove, 0, ZqPoint(21, 20), 0);
  EXPECT_EQ(port.cursors.size(), 1u);
  // Now 1001 after the first send, so the same cursor goes out again.
  port.now += 501;
  root.HandleMouse(kZqMouseMove, 0, ZqPoint(22, 20), 0);
  EXPECT_EQ(port.cursors.size(), 2u);
  b->cursor = kZqCursorText;
  // A different cursor goes out at once, though no time has passed since the last one.
  root.HandleMouse(kZqMouseMove, 0, ZqPoint(120, 20), 0);
  EXPECT_EQ(port.cursors.back(), kZqCursorText);
  EXPECT_EQ(root.GetLastCursor(), kZqCursorText);
}

class FixedModifiers : public ZqRootWidget::IAAXKeyModifierDelegate {
 public:
  uint8_t GetKeyModifiers() override { return kZqModCtrl; }
};

// Each event passes other modifiers, one of them none at all, so m2 in each line can come only
// from the delegate.
TEST_F(RootDispatch, KeyModifierDelegateOverridesEveryMouseEvent) {
  FixedModifiers delegate;
  root.SetKeyModifierDelegate(&delegate);
  root.HandleMouse(kZqMouseMove, 0, ZqPoint(20, 20), kZqModShift | kZqModAlt);
  root.HandleMouse(kZqMousePress, kZqButtonLeft, ZqPoint(20, 20), kZqModShift);
  root.HandleMouse(kZqMouseRelease, kZqButtonLeft, ZqPoint(20, 20), 0);
  root.HandleMouse(kZqMouseDoubleClick, kZqButtonLeft, ZqPoint(20, 20), kZqModWindows);
  EXPECT_EQ(log, std::vector<std::string>({"a:enter 10,10 b0 m2", "a:move 10,10 b0 m2", "a:down 10,10 b0 m2",
                                           "a:up-in 10,10 b0 m2", "a:dbl 10,10 b0 m2"}));
}

TEST_F(RootDispatch, WheelKeepsDeferredObjectsUntilTheNextEvent) {
  a->SetFlags(kZqFlagTakesWheel, true, false);
  bool deleted = false;
  // Reports its own destruction through the flag, which has to outlive it.
  struct Marker : ZqWidget {
    explicit Marker(bool* flag) : ZqWidget(0, ZqRect(), ZqColor(), nullptr), flag(flag) {}
    ~Marker() override { *flag = true; }
    bool* flag;
  };
  root.DeferDelete(new Marker(&deleted));
  // A wheel event leaves deferred objects alive. Code that handles the wheel may still use them
  // until the next event.
  root.HandleMouse(kZqMouseWheel, 1, ZqPoint(20, 20), 0);
  EXPECT_FALSE(deleted);
  // Lies over neither widget: the deferred deletion must not depend on the event finding a target.
  root.HandleMouse(kZqMouseMove, 0, ZqPoint(250, 150), 0);
  EXPECT_TRUE(deleted);
}

TEST_F(RootDispatch, TabWithoutANextFocusableIsAKey) {
  // With b the only focusable widget, Tab has nowhere to go and must be delivered as an ordinary
  // key.
  b->SetFlags(kZqFlagFocusable, true, false);
  root.SetFocus(b, false);
  DataRecorder data;
  data.Attach(b);
  root.HandleKey(kZqKeyEventDown, kZqKeyTab, kZqModCtrl);
  EXPECT_EQ(data.codes, Codes({"!kd_"}));
  // The key code sits in the low bits and the modifiers from bit 16 up: 49 + 2 * 65536 = 131121.
  EXPECT_EQ(data.values, std::vector<int64_t>({49 | 0x2 << 16}));
}

TEST_F(RootDispatch, TabMovesTheFocusBothWays) {
  a->SetFlags(kZqFlagFocusable, true, false);
  b->SetFlags(kZqFlagFocusable, true, false);
  root.SetFocus(a, false);
  root.HandleKey(kZqKeyEventDown, kZqKeyTab, 0);
  EXPECT_EQ(root.GetFocusedWidget(), b);
  // A repeated Tab moves the focus as well as a first press does, so holding the key walks through
  // the widgets.
  root.HandleKey(kZqKeyEventRepeat, kZqKeyTab, kZqModShift);
  EXPECT_EQ(root.GetFocusedWidget(), a);
  // A Tab that moved the focus is used up: neither widget sees it as a key.
  EXPECT_TRUE(log.empty());
}

TEST_F(RootDispatch, KeysCarryTheModifiersInTheirData) {
  a->SetFlags(kZqFlagFocusable, true, false);
  root.SetFocus(a, false);
  // Drops the notification that SetFocus itself caused, so that only key codes remain.
  recA.heard.clear();
  root.HandleKey(kZqKeyEventRepeat, static_cast<ZqKeyCode>(6), kZqModAlt | kZqModCtrl);
  root.HandleKey(kZqKeyEventUp, static_cast<ZqKeyCode>(6), 0);
  // Only the repeat is logged, because InputWidget has no handler for released keys. The release
  // shows in the notifications alone.
  EXPECT_EQ(log, std::vector<std::string>({"a:key-repeat 0,0 b6 m6"}));
  ASSERT_EQ(recA.Codes(), Codes({"!kr_", "!ku_"}));
}

// Turning the keyboard off stops keys and their notifications but not text. The control character
// \x01 is dropped, while the two bytes of a UTF-8 character arrive together.
TEST_F(RootDispatch, KeyboardDisabledStillDeliversCharacters) {
  a->SetFlags(kZqFlagFocusable, true, false);
  root.SetFocus(a, false);
  recA.heard.clear();
  root.SetKeyboardEnabled(false);
  root.HandleKey(kZqKeyEventDown, kZqKeyEnter, 0);
  root.HandleChar("x", 1);
  root.HandleChar("\x01", 1);
  root.HandleChar("\xc3\xa9", 2);
  EXPECT_TRUE(recA.heard.empty());
  EXPECT_EQ(log, std::vector<std::string>({"a:char:x", "a:char:\xc3\xa9"}));
}

class CountingReceiver : public IZqTimerReceiver {
 public:
  void OnTimer(uint32_t ms) override {
    ticks.push_back(ms);
    // Runs after the tick is recorded, and may change the registrations while the root is still
    // going through them.
    if (onTick) onTick();
  }
  std::vector<uint32_t> ticks;
  std::function<void()> onTick;
};

TEST_F(RootDispatch, TimersTickEachReceiverOnceAndSkipThoseThatLeft) {
  CountingReceiver first, second, joining;
  root.RegisterTimerReceiver(&first, true);
  // Registering a receiver twice must not make it tick twice, as the single 7 below shows.
  root.RegisterTimerReceiver(&first, true);
  root.RegisterTimerReceiver(&second, true);
  // The first receiver changes the list in the middle of a pass. The second leaves before its turn
  // and must not be called, so its entry is emptied and the pass skips it or finds a newcomer
  // there.
  first.onTick = [&] {
    root.RegisterTimerReceiver(&second, false);
    root.RegisterTimerReceiver(&joining, true);
  };
  root.FireTimers(7);
  EXPECT_EQ(first.ticks, std::vector<uint32_t>({7}));
  EXPECT_TRUE(second.ticks.empty());
  // The newcomer took the emptied entry, still ahead in the pass.
  EXPECT_EQ(joining.ticks, std::vector<uint32_t>({7}));
  first.onTick = nullptr;
  root.FireTimers(8);
  EXPECT_EQ(first.ticks, std::vector<uint32_t>({7, 8}));
  EXPECT_EQ(joining.ticks, std::vector<uint32_t>({7, 8}));
}

TEST_F(RootDispatch, SetBoundsBelowTheMinimum) {
  root.SetMinimumSize(ZqPoint(200, 150));
  DataRecorder rec;
  rec.Attach(&root);
  // Forgets the sizes sent during set-up, so that only the change under test is compared.
  port.clientSizes.clear();
  root.SetBounds(ZqRect(0, 0, 50, 40), false);
  EXPECT_EQ(root.GetBounds(), ZqRect(0, 0, 200, 150));
  // The port gets the size after raising it to the minimum, not the 50 by 40 asked for.
  EXPECT_EQ(port.clientSizes, std::vector<ZqPoint>({ZqPoint(200, 150)}));
  EXPECT_EQ(rec.codes, Codes({"!rwr"}));
  // The byte is 1 when the program sets the bounds and 0 when the window was resized, as the next
  // test shows.
  EXPECT_EQ(rec.values, std::vector<int64_t>({1}));
  // A lower bound, since earlier steps may have ended a text edit too.
  EXPECT_GE(port.textEditsEnded, 1);
}

TEST_F(RootDispatch, WindowResizeKeepsTheClientSize) {
  DataRecorder rec;
  rec.Attach(&root);
  root.OnWindowResized(ZqRect(0, 0, 320, 240));
  EXPECT_EQ(root.GetBounds(), ZqRect(0, 0, 320, 240));
  // The new size came from the window, so it must not be sent back to the window as a request.
  EXPECT_TRUE(port.clientSizes.empty());
  EXPECT_EQ(rec.codes, Codes({"!rwr"}));
  EXPECT_EQ(rec.values, std::vector<int64_t>({0}));
}

TEST_F(RootDispatch, ForgettingClearsCaptureHoverAndKeyReceiver) {
  // The move makes a the hovered widget and the press gives it the capture, so the root holds
  // several pointers to it.
  root.HandleMouse(kZqMouseMove, 0, ZqPoint(20, 20), 0);
  root.HandleMouse(kZqMousePress, kZqButtonLeft, ZqPoint(20, 20), 0);
  root.SetRawKeyReceiver(a);
  // Deleted directly and not through the root, so the widget's own destruction must make the root
  // forget it.
  delete a;
  a = nullptr;
  EXPECT_EQ(root.GetCaptureWidget(), nullptr);
  EXPECT_EQ(root.GetHoveredWidget(), nullptr);
  EXPECT_EQ(root.GetRawKeyReceiver(), nullptr);
  // With a stale hover this move would send a leave to the deleted widget.
  root.HandleMouse(kZqMouseMove, 0, ZqPoint(120, 20), 0);
}

TEST_F(RootDispatch, ResizeGripRect) {
  // Empty until a grip size is set.
  EXPECT_TRUE(root.GetResizeGripRect().IsEmpty());
  root.SetResizeGrip(ZqPoint(12, 10), nullptr);
  // The grip fills the bottom right corner of the 300 by 200 root: 300 - 12 = 288 and 200 - 10 =
  // 190.
  EXPECT_EQ(root.GetResizeGripRect(), ZqRect(288, 190, 300, 200));
}

// Keeps each message with its context, so a test can tell when it arrived as well as what it held.
struct Posting : ZqWindowPort::IMsgHandler {
  void HandleWindowMessage(uint32_t code, uintptr_t parameter, void* context) override {
    got.push_back({code, parameter, context});
  }
  struct Got {
    uint32_t code;
    uintptr_t parameter;
    void* context;
  };
  std::vector<Got> got;
};

TEST_F(RootDispatch, PostedMessagesReachTheHandler) {
  Posting handler;
  int context = 0;
  port.SetMsgHandler(&handler, &context);
  EXPECT_TRUE(port.PostToHandler(1, 42));
  // Posting only queues the message. The handler must not run inside the call that posts, but when
  // the queue is delivered.
  EXPECT_TRUE(handler.got.empty());
  port.DeliverPosted();
  ASSERT_EQ(handler.got.size(), 1u);
  EXPECT_EQ(handler.got[0].code, 1u);
  EXPECT_EQ(handler.got[0].parameter, 42u);
  // The context is the pointer given with the handler. The poster does not pass one.
  EXPECT_EQ(handler.got[0].context, &context);
}

}  // namespace
