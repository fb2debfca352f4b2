// The X11 port against a real (virtual) server: attaching, sizes, mapping,
// child windows, destruction, focus, keys passed up the window tree and
// posting that wakes the loop.
// gtest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <memory>
#include <thread>

#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/port/x11_display.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_functions.h"
#include "gui/toolkit/port/zq_window_port_x11.h"
#include "gui/toolkit/port/zq_window_registry.h"
#include "gui/toolkit/testing/test_event_log_widget.h"

namespace {

using Lines = ZqTestEventLogWidget::Log;

// Each test starts with a mapped 400 by 300 window whose one widget fills it, has the focus and
// writes what it receives to log_. A test sends events through the server, calls Sync and compares
// the log.
class X11PortTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(kZqOptionKeypadEnterAsEnter); }
  void TearDown() override {
    // The port goes first, while the connection it uses is still open. This also destroys the
    // window before log_, which the widget writes to.
    port_.reset();
    ZqToolkitShutdown();
  }
  // SetUp has already started the toolkit once, so a test that needs other options calls this
  // again: the old port and toolkit are taken down first, and dpy_ and widget_ are set anew.
  void Start(uint32_t options) {
    if (port_) {
      port_.reset();
      ZqToolkitShutdown();
    }
    ZqToolkitInit(options);
    port_ = ZqWindowPortX11::CreateTopLevel("x11 port test", 400, 300, 0);
    ASSERT_TRUE(port_);
    dpy_ = port_->GetDisplay();
    ASSERT_TRUE(port_->RunUntil([&] { return port_->IsMapped(); }, 5000));
    Root().SetVisible(true, false);
    widget_ = new ZqTestEventLogWidget(1, ZqRect(0, 0, 400, 300), &log_);
    Root().AddChild(widget_, false);
    Root().SetFocus(widget_, false);
    // Showing the root and giving the focus may write lines of their own; the tests compare whole
    // logs, so they begin with an empty one.
    log_.clear();
  }
  ZqRootWidget& Root() { return *port_->GetRootWidget(); }
  // Round trip: everything the server sent before is handled.
  void Sync() {
    // False keeps the queued events; True would throw away the very ones Dispatch is to handle.
    XSync(dpy_, False);
    port_->Dispatch();
  }
  // The event goes through the server and comes back to the port as any other would. No modifier
  // key is really held, so state alone says which ones count, and the keycode is looked up in the
  // server's current keyboard map.
  void SendKey(Window to, KeySym sym, unsigned int state, int type = KeyPress) {
    XKeyEvent k{};
    k.type = type;
    k.display = dpy_;
    k.window = to;
    k.root = DefaultRootWindow(dpy_);
    k.time = CurrentTime;
    k.state = state;
    k.keycode = XKeysymToKeycode(dpy_, sym);
    k.same_screen = True;
    XSendEvent(dpy_, to, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&k));
  }
  // x and y are relative to the window. The state stays zero, so a press is logged without
  // modifiers, as m0.
  void SendButton(Window to, unsigned int button, int x, int y, int type) {
    XButtonEvent b{};
    b.type = type;
    b.display = dpy_;
    b.window = to;
    b.root = DefaultRootWindow(dpy_);
    b.x = x;
    b.y = y;
    b.button = button;
    b.same_screen = True;
    XSendEvent(dpy_, to, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
               reinterpret_cast<XEvent*>(&b));
  }

  std::unique_ptr<ZqWindowPortX11> port_;
  // Borrowed from the port's toolkit connection; it is stale once Start or TearDown shuts the
  // toolkit down.
  Display* dpy_ = nullptr;
  ZqTestEventLogWidget* widget_ = nullptr;
  Lines log_;
};

TEST_F(X11PortTest, AttachingToANonWindowGivesNullAndTheErrorIsOnlyRecorded) {
  // The count runs on across calls, so only the difference from here says something about this
  // test.
  const uint64_t before = ZqX11Errors().count;
  // An id that names no window. Xlib's default error handler would end the process on BadWindow,
  // so reaching the next line already shows that the toolkit's own handler is in place.
  EXPECT_EQ(ZqWindowPortX11::Create(0x1fffff0), nullptr);
  EXPECT_EQ(ZqAttachWindow(reinterpret_cast<ZqNativeWindow>(uintptr_t{0x1fffff0})), nullptr);
  EXPECT_GT(ZqX11Errors().count, before);
  EXPECT_EQ(ZqX11Errors().lastCode, BadWindow);
}

TEST_F(X11PortTest, SetClientSizeResizesTheWindowAndTheRootFollows) {
  port_->SetClientSize(640, 480);
  // The request only goes out to the server; the port has the new size once the server's answer is
  // handled, so the test runs the loop until then.
  ASSERT_TRUE(port_->RunUntil([&] { return port_->GetClientSize() == ZqPoint(640, 480); }, 2000));
  XWindowAttributes attrs;
  XGetWindowAttributes(dpy_, port_->GetXWindow(), &attrs);
  EXPECT_EQ(attrs.width, 640);
  EXPECT_EQ(attrs.height, 480);
  EXPECT_EQ(Root().GetBounds(), ZqRect(0, 0, 640, 480));
  EXPECT_EQ(log_, (Lines{"window 80000000"}));
}

// The server tells each size in turn, some only after the program has
// asked for another: the root never goes back to a size asked before.
TEST_F(X11PortTest, ASizeTheServerTellsAfterALaterRequestIsNotTaken) {
  Root().SetBounds(ZqRect(0, 0, 640, 480), false);
  Root().SetBounds(ZqRect(0, 0, 500, 350), false);
  Sync();
  EXPECT_EQ(port_->GetClientSize(), ZqPoint(500, 350));
  EXPECT_EQ(Root().GetBounds(), ZqRect(0, 0, 500, 350));
  EXPECT_EQ(log_, (Lines{"window 80000000"})) << "one resize, to the last size";
}

TEST_F(X11PortTest, ASizeWhileUnmappedWaitsForTheMap) {
  XUnmapWindow(dpy_, port_->GetXWindow());
  ASSERT_TRUE(port_->RunUntil([&] { return !port_->IsMapped(); }, 2000));
  XResizeWindow(dpy_, port_->GetXWindow(), 500, 350);
  Sync();
  // The server's window is 500 by 350 by now, but the port keeps its old size until it is mapped
  // again.
  EXPECT_EQ(port_->GetClientSize(), ZqPoint(400, 300));
  XMapWindow(dpy_, port_->GetXWindow());
  ASSERT_TRUE(port_->RunUntil([&] { return port_->IsMapped(); }, 2000));
  EXPECT_EQ(port_->GetClientSize(), ZqPoint(500, 350));
}

TEST_F(X11PortTest, AChildWindowIsListedAndItsDestructionDetachesItsPort) {
  ZqNativeWindow child = nullptr;
  ZqRootWidget* childRoot = ZqCreateChildWindow(port_->GetNativeWindow(), &child);
  ASSERT_NE(childRoot, nullptr);
  Lines childLog;
  childRoot->AddChild(new ZqTestEventLogWidget(2, ZqRect(0, 0, 1, 1), &childLog), false);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  // Asks the server for the tree, so the child is checked apart from what the toolkit has noted
  // about it. The returned array belongs to the caller and is freed with XFree.
  ASSERT_TRUE(XQueryTree(dpy_, port_->GetXWindow(), &root, &parent, &children, &count));
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(children[0], static_cast<Window>(reinterpret_cast<uintptr_t>(child)));
  XFree(children);
  XWindowAttributes attrs;
  XGetWindowAttributes(dpy_, static_cast<Window>(reinterpret_cast<uintptr_t>(child)), &attrs);
  // A new child starts at 1 by 1, already mapped; giving it a useful size is up to the caller.
  EXPECT_EQ(attrs.width, 1);
  EXPECT_EQ(attrs.height, 1);
  EXPECT_NE(attrs.map_state, IsUnmapped);

  // Looked up while the window still exists, since the checks after the destruction need the port
  // itself.
  ZqWindowPortBase* childPort = ZqFindWindowPort(child);
  ASSERT_NE(childPort, nullptr);
  ZqDestroyWindow(child);
  // The port detaches when it handles the news of the destruction, so the loop has to run. After
  // that the port object can still be asked, but it has no root and refuses posts.
  ASSERT_TRUE(port_->RunUntil([&] { return !childPort->IsAttached(); }, 2000));
  EXPECT_EQ(childLog, (Lines{"window 80000003", "window 80000002"}));
  EXPECT_EQ(childPort->GetRootWidget(), nullptr);
  EXPECT_FALSE(childPort->PostToHandler(1, 0));
}

TEST_F(X11PortTest, APressTakesTheKeyboardFocus) {
  // Another window takes the focus first, or the port's window might have it already and the press
  // would prove nothing. It is mapped before that, because XSetInputFocus fails with BadMatch on a
  // window that is not viewable.
  Window other = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 500, 0, 50, 50, 0, 0, 0);
  XMapWindow(dpy_, other);
  XSync(dpy_, False);
  XSetInputFocus(dpy_, other, RevertToParent, CurrentTime);
  Sync();
  SendButton(port_->GetXWindow(), Button1, 10, 10, ButtonPress);
  Sync();
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(dpy_, &focus, &revert);
  EXPECT_EQ(focus, port_->GetXWindow());
  EXPECT_EQ(log_, (Lines{"press 0 10,10 m0"}));
  XDestroyWindow(dpy_, other);
}

TEST_F(X11PortTest, FocusLostMidDragClearsTheCaptureAndTheReleaseIsIgnored) {
  SendButton(port_->GetXWindow(), Button1, 10, 10, ButtonPress);
  Sync();
  ASSERT_EQ(Root().GetCaptureWidget(), widget_);
  // Focus set to PointerRoot belongs to no window, so the port's window loses it while the button
  // is still down.
  XSetInputFocus(dpy_, PointerRoot, RevertToPointerRoot, CurrentTime);
  Sync();
  EXPECT_EQ(Root().GetCaptureWidget(), nullptr);
  // Drops the lines of the press and the lost capture, so that anything left at the end comes from
  // the release.
  log_.clear();
  SendButton(port_->GetXWindow(), Button1, 12, 12, ButtonRelease);
  Sync();
  EXPECT_TRUE(log_.empty());
}

TEST_F(X11PortTest, KeysTypeThroughTheInputMethodAndAltTypesNothing) {
  SendKey(port_->GetXWindow(), XK_a, ShiftMask);
  SendKey(port_->GetXWindow(), XK_a, ShiftMask, KeyRelease);
  SendKey(port_->GetXWindow(), XK_f, Mod1Mask);
  SendKey(port_->GetXWindow(), XK_KP_Enter, 0);
  Sync();
  // Shift and 'a' give the key and then char 41, hex for 'A'; the release gives no character.
  // Mod1Mask is 8 in X but is logged as m4, so the port translates the state and does not pass it
  // through; 'f' with it has no char line. The keypad's Enter types 0d, a carriage return.
  EXPECT_EQ(log_, (Lines{"down 1 m1", "char 41", "up 1 m1", "down 6 m4", "down 52 m0", "char 0d"}));
}

TEST_F(X11PortTest, RawKeysReachOnlyTheRawKeyReceiver) {
  Root().SetRawKeyReceiver(widget_);
  port_->SetKeyboardInput(true);
  SendKey(port_->GetXWindow(), XK_Tab, 0);
  SendKey(port_->GetXWindow(), XK_Tab, 0, KeyRelease);
  Sync();
  // One line for the two events: the release leaves nothing in the log, and neither event arrives
  // as an ordinary down, up or char as well.
  EXPECT_EQ(log_, (Lines{"raw 49 m0"}));
}

// A host's window tree on its own connection, as a host has: top-level
// host, its child, and our window inside that; the host windows select keys
// to see what is passed up.
struct Host {
  Display* dpy;
  Window top, inner;
  Host() : dpy(XOpenDisplay(nullptr)) {
    top = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 300, 200, 0, 0, 0);
    inner = XCreateSimpleWindow(dpy, top, 0, 0, 300, 200, 0, 0, 0);
    // XSendEvent with a mask reaches only clients that selected it on the window. Each client has
    // its own selection, so this one does not disturb what the port selects.
    XSelectInput(dpy, top, KeyPressMask | KeyReleaseMask);
    XSelectInput(dpy, inner, KeyPressMask | KeyReleaseMask);
    XMapWindow(dpy, inner);
    XMapWindow(dpy, top);
    // The toolkit uses these ids on another connection, and the server keeps no order between
    // connections: the windows must exist before the constructor returns.
    XSync(dpy, False);
  }
  // Closing the connection destroys the host's windows and, with them, the toolkit's child inside.
  ~Host() { XCloseDisplay(dpy); }
  // Key presses that reached window, taken out of the queue.
  int32_t PressesAt(Window window) {
    // Fetches what the server has for this connection. The loop below then takes out only presses
    // at the given window, so counting at inner leaves those at top in the queue for the next
    // call.
    XSync(dpy, False);
    int32_t n = 0;
    XEvent e;
    while (XCheckTypedWindowEvent(dpy, window, KeyPress, &e)) ++n;
    return n;
  }
};

struct ForwardCase {
  const char* name;
  uint32_t options;
  bool inner;  // our window inside the host's inner window, else in its top-level
  int32_t atInner, atTop;
};

// X11PortTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in that base a second time.
class X11KeyForwarding : public X11PortTest, public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(X11KeyForwarding, KeysGoUpTheHostsTreeAsTheOptionsSay) {
  const ForwardCase& c = GetParam();
  // SetUp started the toolkit with other options; they are given at ZqToolkitInit, so the case
  // needs a fresh start.
  Start(c.options);
  Host host;
  ZqNativeWindow ours = nullptr;
  const Window parent = c.inner ? host.inner : host.top;
  ASSERT_NE(ZqCreateChildWindow(reinterpret_cast<ZqNativeWindow>(static_cast<uintptr_t>(parent)), &ours), nullptr);
  const Window window = static_cast<Window>(reinterpret_cast<uintptr_t>(ours));
  XSync(dpy_, False);
  SendKey(window, XK_b, 0);
  Sync();
  EXPECT_EQ(host.PressesAt(host.inner), c.atInner);
  EXPECT_EQ(host.PressesAt(host.top), c.atTop);
}

// With our window in inner, the grandparent option passes one press to inner and one to top. With
// our window directly in top, inner is only a sibling and gets nothing; top is the parent, and
// above it is just the server's root window, so top still gets one press.
INSTANTIATE_TEST_SUITE_P(
    Options, X11KeyForwarding,
    ::testing::Values(ForwardCase{"NoOption", 0, true, 0, 0},
                      ForwardCase{"ParentOption", kZqOptionKeysToParent, true, 1, 0},
                      ForwardCase{"GrandparentOption", kZqOptionKeysToGrandparent, true, 1, 1},
                      ForwardCase{"GrandparentOptionParentWithoutParent", kZqOptionKeysToGrandparent, false, 0, 1}),
    [](const ::testing::TestParamInfo<ForwardCase>& info) { return std::string(info.param.name); });

TEST_F(X11PortTest, APostFromAnotherThreadWakesTheLoop) {
  struct Handler : ZqWindowPort::IMsgHandler {
    // Atomic, so that reading it in the loop's condition is sound whichever thread the handler
    // runs on.
    std::atomic<uint32_t> got{0};
    void HandleWindowMessage(uint32_t code, uintptr_t, void*) override { got = code; }
  } handler;
  port_->SetMsgHandler(&handler, nullptr);
  // The post may come before the loop starts to wait or while it sleeps; the condition has to be
  // met in both cases.
  std::thread poster([&] { port_->PostToHandler(42, 0); });
  EXPECT_TRUE(port_->RunUntil([&] { return handler.got == 42; }, 2000));
  poster.join();
}

TEST_F(X11PortTest, EveryCursorShowsWithoutAnError) {
  const uint64_t before = ZqX11Errors().count;
  for (int32_t id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    port_->SetCursor(static_cast<ZqCursorId>(id));
    EXPECT_EQ(port_->GetCursor(), id);
  }
  // X errors arrive later than the requests that cause them, so the count is read only after a
  // round trip.
  Sync();
  EXPECT_EQ(ZqX11Errors().count, before);
}

TEST_F(X11PortTest, ARunOfMotionIsHandledAsItsLastPosition) {
  // The held button makes the motion a drag, and the cleared log leaves only the motion to
  // compare.
  SendButton(port_->GetXWindow(), Button1, 10, 10, ButtonPress);
  Sync();
  log_.clear();
  for (int x : {20, 30, 40}) {
    XMotionEvent m{};
    m.type = MotionNotify;
    m.display = dpy_;
    m.window = port_->GetXWindow();
    m.root = DefaultRootWindow(dpy_);
    m.x = x;
    m.y = 10;
    m.state = Button1Mask;
    m.same_screen = True;
    XSendEvent(dpy_, m.window, False, PointerMotionMask, reinterpret_cast<XEvent*>(&m));
  }
  // All three positions are queued before the port looks at any, so 20 and 30 are passed over and
  // the widget sees one drag, at 40.
  Sync();
  EXPECT_EQ(log_, (Lines{"drag 40,10"}));
}

TEST_F(X11PortTest, AClientAreaBeyondTheScreenRegrowsTheBackBuffer) {
  // The back buffer starts at the size of the screen, not of the 400 by 300 window, so ordinary
  // resizing needs no new one. This expects a virtual screen of 1280 by 800.
  EXPECT_EQ(port_->GetBackBufferSize(), ZqPoint(1280, 800));
  port_->SetClientSize(1600, 900);
  ASSERT_TRUE(port_->RunUntil([&] { return port_->GetClientSize() == ZqPoint(1600, 900); }, 2000));
  EXPECT_EQ(port_->GetBackBufferSize(), ZqPoint(1600, 900));
}

TEST_F(X11PortTest, ThePointerMovesWhereItIsPutAndHeldKeysRepeatDetectably) {
  // Position and readback both go through the server, so this shows where the pointer really is.
  ZqSetCursorPos(ZqPoint(123, 45));
  EXPECT_EQ(ZqGetCursorPos(), ZqPoint(123, 45));
  // With detectable repeat a held key sends further presses without a release before each, so a
  // release means that the key went up.
  EXPECT_TRUE(ZqX11OpenedDisplay()->detectableAutoRepeat);
  EXPECT_EQ(ZqGetWorkArea(port_.get()), ZqRect(0, 0, 1280, 800));
}

TEST_F(X11PortTest, ATopLevelHasItsTitleAndOwner) {
  auto owned = ZqWindowPortX11::CreateTopLevel("Grüße", 200, 100, port_->GetXWindow());
  ASSERT_TRUE(owned);
  Window owner = 0;
  // The owner is stored as the transient-for hint, which window managers read to keep the window
  // with its owner.
  ASSERT_TRUE(XGetTransientForHint(dpy_, owned->GetXWindow(), &owner));
  EXPECT_EQ(owner, port_->GetXWindow());
  char* name = nullptr;
  ASSERT_TRUE(XFetchName(dpy_, owned->GetXWindow(), &name));
  EXPECT_STREQ(name, "Grüße");
  XFree(name);
  // The id is kept, because the port that knows it is about to be destroyed.
  const Window gone = owned->GetXWindow();
  owned.reset();
  XWindowAttributes attrs;
  const uint64_t before = ZqX11Errors().count;
  XGetWindowAttributes(dpy_, gone, &attrs);
  XSync(dpy_, False);
  EXPECT_GT(ZqX11Errors().count, before);  // the port's own window went with it
}

}  // namespace

namespace {

// Does without the fixture, whose order is the opposite one: here the toolkit closes its
// connection while the port still lives. The port then reports no display, and setting a cursor,
// dispatching and destroying it must all get by without one.
TEST(X11PortLifetime, APortOutlivingTheToolkitsConnectionMakesNoXCalls) {
  ZqToolkitInit(0);
  auto port = ZqWindowPortX11::CreateTopLevel("outliving", 100, 100, 0);
  ASSERT_TRUE(port);
  port->SetCursor(kZqCursorCustomB);
  ZqToolkitShutdown();
  EXPECT_EQ(port->GetDisplay(), nullptr);
  port->SetCursor(kZqCursorHand);
  port->Dispatch();
  port.reset();
}

}  // namespace
