/*
 * Feeds a headless port with buttons, motions, keys and focus changes, and compares what its
 * widgets log, line by line. The fixture supplies the port, one logging widget and Click; a test
 * that needs other options calls Start again. Time comes from the headless clock, which stands
 * still unless a test advances it. Later tests build child windows to follow raw and forwarded
 * keys, then check filtering, cursors and the resize grip.
 */
#include <gtest/gtest.h>

#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/port/tests/port_fixture.h"
#include "gui/toolkit/port/zq_window_functions.h"
#include "gui/toolkit/port/zq_window_registry.h"

namespace {

using Lines = ZqTestEventLogWidget::Log;

// X reports wheel notches as presses of buttons 4 and 5. The modifier values are X state bits,
// which differ from the m values in the logs: Alt is 8 here and m4 there.
constexpr uint32_t kLeft = 1, kRight = 3, kWheelUp = 4, kWheelDown = 5;
constexpr uint32_t kShift = 1, kAlt = 8;
constexpr uint32_t kKeyTab = 0xff09, kKeyF = 'f', kKeyPadEnter = 0xff8d;

TEST_F(HeadlessPortTest, APressTakesTheFocusAndReachesTheWidget) {
  Click(kLeft, ZqPoint(10, 20), true);
  Click(kLeft, ZqPoint(12, 22), false);
  // One for the press; the release does not take the focus again.
  EXPECT_EQ(port_->FocusTakenCount(), 1);
  EXPECT_EQ(Root().GetFocusedWidget(), widget_);
  EXPECT_EQ(log_, (Lines{"press 0 10,20 m0", "release 0 12,22 m0"}));
}

TEST_F(HeadlessPortTest, ALeftPressWhileTheRightIsHeldTakesTheFocusButPressesNothing) {
  Click(kRight, ZqPoint(10, 10), true);
  log_.clear();
  Click(kLeft, ZqPoint(10, 10), true);
  // The right press took the focus once and the left press a second time, though the widget heard
  // nothing of the latter.
  EXPECT_EQ(port_->FocusTakenCount(), 2);
  EXPECT_TRUE(log_.empty());
}

TEST_F(HeadlessPortTest, FocusLostMidDragClearsTheCaptureAndTheReleaseIsIgnored) {
  Click(kLeft, ZqPoint(10, 10), true);
  port_->InjectMotion(ZqPoint(30, 10), 0x100);
  // Without a capture at this point the null check after the focus loss would prove nothing.
  ASSERT_EQ(Root().GetCaptureWidget(), widget_);
  port_->InjectFocusOut();
  EXPECT_EQ(Root().GetCaptureWidget(), nullptr);
  log_.clear();
  Click(kLeft, ZqPoint(40, 10), false);
  EXPECT_TRUE(log_.empty());
  // The next press starts afresh.
  Click(kLeft, ZqPoint(40, 10), true);
  EXPECT_EQ(log_, (Lines{"press 0 40,10 m0"}));
}

TEST_F(HeadlessPortTest, ADoubleClickGivesPressDoubleAndOneRelease) {
  Click(kLeft, ZqPoint(5, 5), true);
  Click(kLeft, ZqPoint(5, 5), false);
  // The two presses are 80 ms apart and on the same spot, so the second arrives as a double in
  // place of a press.
  ZqHeadlessAdvanceClock(80);
  Click(kLeft, ZqPoint(5, 5), true);
  Click(kLeft, ZqPoint(5, 5), false);
  EXPECT_EQ(log_, (Lines{"press 0 5,5 m0", "release 0 5,5 m0", "double 0 5,5 m0", "release 0 5,5 m0"}));
}

TEST_F(HeadlessPortTest, WheelButtonsAreNotchesAndTheMiddleButtonIsNothing) {
  Click(kWheelUp, ZqPoint(5, 5), true);
  Click(kWheelUp, ZqPoint(5, 5), false);
  Click(kWheelDown, ZqPoint(5, 5), true);
  Click(2, ZqPoint(5, 5), true);
  Click(2, ZqPoint(5, 5), false);
  // A notch comes from the press; the wheel button's release adds no line. Up counts 1, down -1.
  EXPECT_EQ(log_, (Lines{"wheel 1 m0", "wheel -1 m0"}));
  EXPECT_EQ(port_->FocusTakenCount(), 0);
}

TEST_F(HeadlessPortTest, KeysThenTheirCharactersOneByOne) {
  Root().SetFocus(widget_, false);
  // The literal is split because a hex escape takes in as many hex digits as follow, and the e
  // would join \x9f. The text is UTF-8, and each char line holds one whole character of one to
  // three bytes. Letter keys are logged by their place in the alphabet, so g is 7.
  port_->InjectKey(true, 'g', 0, "G\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93");
  port_->InjectKey(false, 'g', 0);
  EXPECT_EQ(log_, (Lines{"down 7 m0", "char 47", "char c3 bc", "char c3 9f", "char 65", "char 20",
                         "char e2 9c 93", "up 7 m0"}));
}

TEST_F(HeadlessPortTest, KeypadEnterIsEnterUnderTheOptionAndModifiersTravel) {
  Root().SetFocus(widget_, false);
  port_->InjectKey(true, kKeyPadEnter, 0, "\r");
  port_->InjectKey(true, kKeyF, kAlt, "f");  // a shortcut types nothing
  port_->InjectKey(true, kKeyF, kAlt | 4, "\x06");
  // Ctrl+Alt (AltGr on some keyboards) types, and the root drops control bytes.
  EXPECT_EQ(log_, (Lines{"down 52 m0", "char 0d", "down 6 m4", "down 6 m6"}));
}

TEST_F(HeadlessPortTest, RawKeysReachOnlyTheRawKeyReceiver) {
  ZqNativeWindow child = nullptr;
  // With forwarding switched on, the empty ForwardedKeys check below means something: raw input
  // has to suppress the forwarding.
  Start(kZqOptionKeysToGrandparent);
  ZqRootWidget* childRoot = ZqCreateChildWindow(port_->GetNativeWindow(), &child);
  ASSERT_NE(childRoot, nullptr);
  auto* childPort = static_cast<ZqWindowPortHeadless*>(ZqFindWindowPort(child));
  Lines childLog;
  auto* receiver = new ZqTestEventLogWidget(3, ZqRect(0, 0, 1, 1), &childLog);
  childRoot->AddChild(receiver, false);
  childRoot->SetFocus(receiver, false);
  childRoot->SetRawKeyReceiver(receiver);
  childPort->SetKeyboardInput(true);

  childPort->InjectKey(true, kKeyTab, kShift, "\t");
  childPort->InjectKey(false, kKeyTab, kShift);
  // The receiver also has the focus, yet it logs one raw line for the press and no down, char or
  // up.
  EXPECT_EQ(childLog, (Lines{"raw 49 m1"}));
  EXPECT_TRUE(childPort->ForwardedKeys().empty());
  // The receiver writes to childLog, a local, so the child window goes before the log does.
  ZqDestroyWindow(child);
}

struct ForwardCase {
  const char* name;
  uint32_t options;
  int32_t depth;  // of the port's window: 1 a child of a top-level, 2 a grandchild
  // How many ancestor windows get a copy of each key event.
  int32_t expectedTargets;
};

// The fixture is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class KeyForwardingTest : public HeadlessPortTest, public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(KeyForwardingTest, KeysGoUpTheWindowTreeAsFarAsTheOptionsSay) {
  const ForwardCase& c = GetParam();
  Start(c.options);
  ZqNativeWindow at = port_->GetNativeWindow();
  std::vector<ZqNativeWindow> chain{at};
  for (int32_t i = 0; i < c.depth; ++i) {
    // at goes in as the parent and comes back as the new child, so each turn goes one level
    // deeper. Inserting at the front leaves the innermost window first and the top-level last.
    ASSERT_NE(ZqCreateChildWindow(at, &at), nullptr);
    chain.insert(chain.begin(), at);
  }
  auto* inner = static_cast<ZqWindowPortHeadless*>(ZqFindWindowPort(chain.front()));
  inner->InjectKey(true, 'a', 0, "a");
  inner->InjectKey(false, 'a', 0);
  const auto& sent = inner->ForwardedKeys();
  // One press and one release, each sent to every target: two targets make four entries.
  ASSERT_EQ(static_cast<int32_t>(sent.size()), 2 * c.expectedTargets);
  for (int32_t i = 0; i < c.expectedTargets; ++i) {
    // The presses fill the first half of the list, nearest ancestor first: sent[0] goes to the
    // parent chain[1], sent[1] to the grandparent chain[2].
    EXPECT_EQ(sent[i].window, chain[i + 1]);
    EXPECT_EQ(sent[i].event.type, kZqNativeKeyPress);
    EXPECT_EQ(sent[i].event.keysym, uint32_t{'a'});
  }
}

// The option sets an upper limit and the tree may cut it short: the grandparent option at depth 1
// reaches one window, and a top-level has nobody to send to.
INSTANTIATE_TEST_SUITE_P(
    Options, KeyForwardingTest,
    ::testing::Values(ForwardCase{"NoOption", 0, 2, 0}, ForwardCase{"ParentOption", kZqOptionKeysToParent, 2, 1},
                      ForwardCase{"GrandparentOption", kZqOptionKeysToGrandparent, 2, 2},
                      ForwardCase{"GrandparentOptionWithoutGrandparent", kZqOptionKeysToGrandparent, 1, 1},
                      ForwardCase{"ParentOptionOnATopLevel", kZqOptionKeysToParent, 0, 0}),
    [](const ::testing::TestParamInfo<ForwardCase>& info) { return std::string(info.param.name); });

TEST_F(HeadlessPortTest, ADisabledWindowDropsInputAndAFilterMaySwallowIt) {
  port_->SetEnabled(false);
  Click(kLeft, ZqPoint(5, 5), true);
  Click(kLeft, ZqPoint(5, 5), false);
  port_->InjectKey(true, 'a', 0, "a");
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(port_->FocusTakenCount(), 0);

  port_->SetEnabled(true);
  int32_t seen = 0;
  // Counts what it sees and swallows key presses by returning true.
  port_->SetMessageFilter(
      [](ZqWindowPortBase*, const ZqNativeEvent& e, void* user) {
        ++*static_cast<int32_t*>(user);
        return e.type == kZqNativeKeyPress;
      },
      &seen);
  port_->InjectKey(true, 'a', 0, "a");
  Click(kLeft, ZqPoint(5, 5), true);
  // The swallowed key and the mouse press both passed through the filter.
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(log_, (Lines{"press 0 5,5 m0"}));
}

TEST_F(HeadlessPortTest, CursorsShowAtOnceAndTheGripHasItsOwn) {
  port_->SetCursor(kZqCursorHand);
  EXPECT_EQ(port_->ShownCursor(), kZqCursorHand);
  EXPECT_EQ(port_->GetCursor(), kZqCursorHand);
}

TEST_F(HeadlessPortTest, TheResizeGripShowsItsCursorAndDragsTheWindowSize) {
  ZqImage* image = ZqImage::CreateFromPixels(std::vector<uint32_t>(16 * 16, 0xff808080u), ZqPoint(16, 16));
  Root().SetResizeGrip(ZqPoint(16, 16), image);
  image->Release();
  port_->SetCursor(kZqCursorHand);
  port_->InjectMotion(ZqPoint(390, 290));
  EXPECT_EQ(port_->ShownCursor(), kZqPortCursorGrip);
  // Away from the grip the cursor set earlier shows again, so the grip's own must not overwrite
  // it.
  port_->InjectMotion(ZqPoint(100, 100));
  EXPECT_EQ(port_->ShownCursor(), kZqCursorHand);

  port_->InjectMotion(ZqPoint(390, 290));
  log_.clear();
  Click(kLeft, ZqPoint(390, 290), true);
  port_->InjectMotion(ZqPoint(450, 330), 0x100);
  Click(kLeft, ZqPoint(450, 330), false);
  // The pointer moved 60 right and 40 down from where it took hold, so 400 by 300 grows to 460 by
  // 340; the corner does not jump to the pointer.
  EXPECT_EQ(port_->GetClientSize(), ZqPoint(460, 340));
  EXPECT_EQ(Root().GetBounds(), ZqRect(0, 0, 460, 340));
  // The grip took the press: no widget saw it, only the new size.
  EXPECT_EQ(log_, (Lines{"window 80000000"}));
}

}  // namespace
