// The editor's windows on a real X server (run under xvfb-run, screen
// 1280x800): what xwininfo, the window manager's properties and the view
// see of them.
// gtest first: Xlib's macros (None) break its headers.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on

#include <cstring>

#include <cstdio>
#include <map>
#include <string>

#include "standalone/editor/host_open_editor.h"
#include "standalone/editor/platform_window.h"
#include "standalone/editor/platform_window_factory.h"
#include "standalone/editor/tests/test_view.h"

namespace {

using namespace Steinberg;
using namespace editor_test;

// pclose waits for the command to end, so what an xrdb call sets is in place on return. Only
// standard output is gathered; a command that fails shows as missing text.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  return out;
}

// xwininfo's "Absolute upper-left X", "Width"... as numbers.
std::map<std::string, int> WinInfo(unsigned long window) {
  // A key that xwininfo did not print stays absent, and reading it with [] then gives 0, which
  // fails the size checks.
  std::map<std::string, int> fields;
  const std::string out = Shell("xwininfo -id " + std::to_string(window));
  for (const char* key : {"Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"}) {
    const size_t at = out.find(std::string(key) + ":");
    if (at != std::string::npos) fields[key] = std::stoi(out.substr(at + std::strlen(key) + 1));
  }
  return fields;
}

// The tests share one process-wide factory with its display and run loop. X errors are therefore
// counted as a difference from the start of the test, and TearDown fails a test whose count is not
// the one it allowed.
class EditorX11 : public ::testing::Test {
 protected:
  Display* probe = nullptr;  // the test's own connection, as another client
  TestController* controller = new TestController;
  Held<TestView> view;
  std::shared_ptr<WindowController> holder;
  uint64_t errorsBefore = 0;
  uint64_t allowedErrors = 0;

  void SetUp() override {
    probe = XOpenDisplay(nullptr);
    ASSERT_NE(probe, nullptr);
    controller->view = view.get();
    // The display may not be open before the first editor; the count then starts from 0.
    if (EditorDisplay* display = PlatformWindowFactory::Get().Display()) errorsBefore = display->ErrorCount();
  }
  void TearDown() override {
    // The editor goes first and its last events are handled, so that errors from taking it down
    // are counted too.
    holder.reset();
    Settle();
    controller->release();
    EditorDisplay* display = PlatformWindowFactory::Get().Display();
    if (display != nullptr) {
      EXPECT_EQ(display->ErrorCount() - errorsBefore, allowedErrors);
    }
    XCloseDisplay(probe);
  }
  UIRunLoop& Loop() { return PlatformWindowFactory::Get().RunLoop(); }
  // Both connections caught up and the editor's events handled.
  void Settle() {
    // Sends what the test has queued and waits for the server, then does the same on the editor's
    // connection, so that events caused by the first are there to be read. The loop runs several
    // rounds because handling one event can bring about others.
    XSync(probe, False);
    if (EditorDisplay* display = PlatformWindowFactory::Get().Display()) XSync(display->Get(), False);
    for (int i = 0; i < 5; ++i) Loop().RunOnce(5);
  }
  // Null without a holder, and also once the window was closed and the controller has let go of
  // it.
  PlatformWindow* Window() const { return holder ? static_cast<PlatformWindow*>(holder->Window()) : nullptr; }
  std::string Property(::Window window, const char* name) {
    return Shell("xprop -id " + std::to_string(window) + " " + name);
  }
};

TEST_F(EditorX11, AParentWithAStripGetsTheViewBelowItAndIsCentredOnTheScreen) {
  const ::Window parent = XCreateSimpleWindow(probe, DefaultRootWindow(probe), 10, 10, 300, 200, 0, 0, 0);
  // Xlib only queues the request. Without this the editor, on its own connection, might look for a
  // parent the server has not made yet.
  XSync(probe, False);
  const PlatformWindowDescriptor descriptor{kPlatformTypeX11EmbedWindowID,
                                            reinterpret_cast<void*>(static_cast<uintptr_t>(parent)), 22};
  ASSERT_EQ(HostOpenEditor(holder, controller, &descriptor), 0);
  Settle();
  std::map<std::string, int> info = WinInfo(parent);
  EXPECT_EQ(info["Width"], 1000);
  // The view's 600 plus the strip of 22. Centring then gives x = 140 and y = 89.
  EXPECT_EQ(info["Height"], 622);
  EXPECT_EQ(info["Absolute upper-left X"], (1280 - 1000) / 2);
  EXPECT_EQ(info["Absolute upper-left Y"], (800 - 622) / 2);
  XWindowAttributes attributes{};
  XGetWindowAttributes(probe, parent, &attributes);
  // The test never mapped the parent, so opening the editor must have done it.
  EXPECT_EQ(attributes.map_state, IsViewable);

  // The view's window: the parent's child, right below the strip.
  const auto child = static_cast<::Window>(reinterpret_cast<uintptr_t>(view->parent));
  ::Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_NE(XQueryTree(probe, child, &root, &up, &children, &count), 0);
  if (children != nullptr) XFree(children);
  EXPECT_EQ(up, parent);
  info = WinInfo(child);
  EXPECT_EQ(info["Width"], 1000);
  EXPECT_EQ(info["Height"], 600);
  EXPECT_EQ(info["Absolute upper-left Y"], (800 - 622) / 2 + 22);

  // The plug-in's resize keeps the strip and does not move the parent.
  ViewRect bigger{0, 0, 1100, 650};
  EXPECT_EQ(view->frame->resizeView(view.get(), &bigger), kResultOk);
  Settle();
  info = WinInfo(parent);
  EXPECT_EQ(info["Width"], 1100);
  // 650 plus 22. The x below stays at 140, where centring anew would give 90.
  EXPECT_EQ(info["Height"], 672);
  EXPECT_EQ(info["Absolute upper-left X"], (1280 - 1000) / 2);
  EXPECT_EQ(WinInfo(child)["Height"], 650);

  holder.reset();
  Settle();
  EXPECT_EQ(view->calls.back(), "removed");
  XDestroyWindow(probe, parent);
}

TEST_F(EditorX11, AParentThatIsNoWindowGivesNoEditor) {
  const PlatformWindowDescriptor descriptor{kPlatformTypeX11EmbedWindowID,
                                            reinterpret_cast<void*>(uintptr_t{0x3fffff}), 22};
  EXPECT_EQ(HostOpenEditor(holder, controller, &descriptor), -6);
  EXPECT_TRUE(view->calls.empty());
  // The refusal was an X error the check itself caused: counted, never fatal.
  EditorDisplay* display = PlatformWindowFactory::Get().Display();
  ASSERT_NE(display, nullptr);
  EXPECT_GE(display->ErrorCount(), 1u);
  // Takes all errors of this test so far as allowed, however many the check caused, so TearDown
  // objects only to later ones.
  allowedErrors = display->ErrorCount() - errorsBefore;
}

struct Hints {
  bool found = false;
  long flags = 0;
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};

// XGetWMNormalHints returns 0 for a window without the property. found stays false then, which
// tells that case from hints that are present but carry no size flags.
Hints SizeHints(Display* display, ::Window window) {
  Hints h;
  XSizeHints hints{};
  long supplied = 0;
  if (XGetWMNormalHints(display, window, &hints, &supplied) == 0) return h;
  h.found = true;
  h.flags = hints.flags;
  h.minWidth = hints.min_width;
  h.minHeight = hints.min_height;
  h.maxWidth = hints.max_width;
  h.maxHeight = hints.max_height;
  return h;
}

TEST_F(EditorX11, AnOwnWindowCarriesItsClassTitleCloseProtocolAndFixedSize) {
  view->size = ViewRect{0, 0, 640, 360};
  ASSERT_EQ(HostOpenEditor(holder, controller, nullptr), 0);
  Settle();
  ASSERT_NE(Window(), nullptr);
  const ::Window top = Window()->TopLevel();
  EXPECT_TRUE(Window()->IsOwned());
  EXPECT_EQ(reinterpret_cast<uintptr_t>(view->parent), top);
  std::map<std::string, int> info = WinInfo(top);
  EXPECT_EQ(info["Width"], 640);
  EXPECT_EQ(info["Height"], 360);
  EXPECT_NE(Property(top, "WM_CLASS").find("\"Ktr WindowClass\""), std::string::npos)
      << Property(top, "WM_CLASS");
  EXPECT_NE(Property(top, "WM_NAME").find("\"Editor\""), std::string::npos);
  EXPECT_NE(Property(top, "WM_PROTOCOLS").find("WM_DELETE_WINDOW"), std::string::npos);
  Hints hints = SizeHints(probe, top);
  ASSERT_TRUE(hints.found);
  // Equal minimum and maximum are how an X client tells the window manager that its size is fixed;
  // the flags must be set for the numbers to count.
  EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
  EXPECT_EQ(hints.minWidth, 640);
  EXPECT_EQ(hints.maxWidth, 640);
  EXPECT_EQ(hints.minHeight, 360);
  EXPECT_EQ(hints.maxHeight, 360);

  // A resize the plug-in asks for moves the fixed size with it; the view
  // (which had not taken the size itself) hears it once, and the window's
  // own configure event brings it nothing more.
  ViewRect asked{0, 0, 700, 400};
  EXPECT_EQ(view->frame->resizeView(view.get(), &asked), kResultOk);
  Settle();
  info = WinInfo(top);
  EXPECT_EQ(info["Width"], 700);
  EXPECT_EQ(info["Height"], 400);
  hints = SizeHints(probe, top);
  EXPECT_EQ(hints.minWidth, 700);
  EXPECT_EQ(hints.maxHeight, 400);
  ASSERT_EQ(view->onSizes.size(), 1u);
  EXPECT_TRUE(SameRect(view->onSizes[0], ViewRect{0, 0, 700, 400}));
}

TEST_F(EditorX11, AResizableViewsWindowHasNoFixedSizeAndAnOutsideResizeReachesTheViewConstrained) {
  view->resizable = true;
  view->constraintAnswer = kResultTrue;
  view->constrained = ViewRect{0, 0, 900, 500};
  ASSERT_EQ(HostOpenEditor(holder, controller, nullptr), 0);
  Settle();
  const ::Window top = Window()->TopLevel();
  // flags is 0 as well when the window has no hints at all, so either state passes.
  EXPECT_EQ(SizeHints(probe, top).flags & (PMinSize | PMaxSize), 0);
  // Another client (a window manager would) resizes it to what the view
  // does not take: the window goes to the constrained size and the view
  // hears that size.
  XResizeWindow(probe, top, 950, 530);
  // Once for the outside resize and the window's answer to it, once more for the event that answer
  // causes.
  Settle();
  Settle();
  ASSERT_FALSE(view->onSizes.empty());
  EXPECT_TRUE(SameRect(view->onSizes.back(), ViewRect{0, 0, 900, 500}));
  std::map<std::string, int> info = WinInfo(top);
  EXPECT_EQ(info["Width"], 900);
  EXPECT_EQ(info["Height"], 500);
}

TEST_F(EditorX11, TheCloseButtonDetachesAndReleasesTheViewAndTheWindowGoes) {
  bool destroyed = false;
  ASSERT_EQ(HostOpenEditor(holder, controller, nullptr), 0);
  Settle();
  const ::Window top = Window()->TopLevel();
  EditorDisplay* display = PlatformWindowFactory::Get().Display();
  // The message a window manager sends for the close button: its type is WM_PROTOCOLS, and the
  // first of its 32-bit items names WM_DELETE_WINDOW.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = top;
  close.xclient.message_type = XInternAtom(probe, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(probe, "WM_DELETE_WINDOW", False));
  // With an empty event mask the server hands the event to the client that created the window,
  // here the editor's connection.
  XSendEvent(probe, top, False, NoEventMask, &close);
  view->destroyed = &destroyed;
  Settle();
  EXPECT_EQ(view->calls.back(), "removed");
  EXPECT_EQ(holder->View(), nullptr);
  EXPECT_EQ(holder->Window(), nullptr);
  EXPECT_EQ(view->refCount(), 1u);
  // Destroyed on the server: no longer among the root's children.
  XSync(display->Get(), False);
  ::Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_NE(XQueryTree(probe, DefaultRootWindow(probe), &root, &up, &children, &count), 0);
  bool found = false;
  // Without a window manager that wraps windows in frames, a top-level window that still exists is
  // listed here directly.
  for (unsigned i = 0; i < count; ++i) found = found || children[i] == top;
  if (children != nullptr) XFree(children);
  EXPECT_FALSE(found);
}

TEST_F(EditorX11, TheScreensDpiReachesAViewThatOffersTheScaleAndOnlyThatView) {
  Shell("xrdb -remove");
  ASSERT_EQ(HostOpenEditor(holder, controller, nullptr), 0);
  // No Xft.dpi means a scale of 1.0. The values set below count against 96: 144 gives 1.5 and 192
  // gives 2.0.
  EXPECT_EQ(view->scales, (std::vector<float>{1.0f}));

  Shell("echo 'Xft.dpi: 144' | xrdb -merge");
  // holder is still in use: opening again replaces the editor, and the new one gets the dpi as it
  // is now.
  ASSERT_EQ(HostOpenEditor(holder, controller, nullptr), 0);
  EXPECT_EQ(view->scales, (std::vector<float>{1.0f, 1.5f}));
  // A change while the window is open (the desktop's dpi set anew).
  Shell("echo 'Xft.dpi: 192' | xrdb -merge");
  Settle();
  EXPECT_EQ(view->scales, (std::vector<float>{1.0f, 1.5f, 2.0f}));

  view->offersScale = false;
  ASSERT_EQ(HostOpenEditor(holder, controller, nullptr), 0);
  EXPECT_EQ(view->scales.size(), 3u);
  // The resource is kept on the server, so it would otherwise still be there for the tests that
  // follow.
  Shell("xrdb -remove");
}

TEST_F(EditorX11, TenAttachmentsAndDetachmentsInOneProcessLeaveNothingBehind) {
  for (int i = 0; i < 10; ++i) {
    // From the second round on, holder still has the editor of the round before, which this
    // opening takes down. The last one is left to the reset below.
    ASSERT_EQ(HostOpenEditor(holder, controller, nullptr), 0);
    Settle();
  }
  holder.reset();
  Settle();
  EXPECT_EQ(controller->created, 10);
  EXPECT_EQ(view->refCount(), 1u);
  int attachedCount = 0, removedCount = 0;
  for (const std::string& call : view->calls) {
    // rfind at position 0 tests for the prefix, as the entry goes on with the platform type. The
    // comparison adds 1 or 0.
    attachedCount += call.rfind("attached", 0) == 0;
    removedCount += call == "removed";
  }
  EXPECT_EQ(attachedCount, 10);
  EXPECT_EQ(removedCount, 10);
  EXPECT_EQ(Loop().EventHandlerCount(), 0);
  EXPECT_EQ(Loop().TimerCount(), 0);
}

}  // namespace
