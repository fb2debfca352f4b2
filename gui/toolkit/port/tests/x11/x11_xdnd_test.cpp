// The X11 port as an XDND drop target, driven by a source of the test's
// own on a second connection: what the port answers to each message, and
// what reaches the drop widget; and a drag a widget of the window starts,
// carried by the server's pointer and key events.
// gtest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_x11.h"
#include "gui/toolkit/testing/test_drop_widget.h"

namespace {

using Lines = ZqTestDropWidget::Log;

// A drag source as another program is one: its own connection and window,
// the XdndSelection owner answering conversions with its uri list.
class FakeSource {
 public:
  // Ownership of XdndSelection must be settled at the server before the first message, because the
  // port asks the selection's owner for the data; the XSync sees to that. Without a server the
  // object stays empty and Ok is false.
  explicit FakeSource(std::string uriList) : list_(std::move(uriList)) {
    d_ = XOpenDisplay(nullptr);
    if (!d_) return;
    window_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 10, 10, 0, 0, 0);
    XSetSelectionOwner(d_, Intern("XdndSelection"), window_, CurrentTime);
    XSync(d_, False);
  }
  ~FakeSource() {
    if (d_) XCloseDisplay(d_);
  }
  bool Ok() const { return d_ && window_; }

  // Atoms are the same for all connections to a server, so one interned here can be compared with
  // what the port sends or stores.
  Atom Intern(const char* name) { return XInternAtom(d_, name, False); }

  // The first slot names the source window in every message, which tells the port whom to answer;
  // callers fill the other four. NoEventMask sends the event to the client that created the target
  // window, whatever it selected.
  void Send(Window target, const char* type, long l1, long l2, long l3, long l4) {
    XClientMessageEvent m{};
    m.type = ClientMessage;
    m.window = target;
    m.message_type = Intern(type);
    m.format = 32;
    m.data.l[0] = static_cast<long>(window_);
    m.data.l[1] = l1;
    m.data.l[2] = l2;
    m.data.l[3] = l3;
    m.data.l[4] = l4;
    XSendEvent(d_, target, False, NoEventMask, reinterpret_cast<XEvent*>(&m));
    XSync(d_, False);
  }
  // Version 5 and up to three types in the message.
  void Enter(Window target, std::vector<Atom> types, long version = 5) {
    // The version sits in the top byte and bit 0 says that the full list is in a property: version
    // 5 with two types gives 0x05000000, with four types 0x05000001.
    long flags = version << 24;
    if (types.size() > 3) {
      // Written before the message goes out, so that the list is there when the port reads it.
      // Format 32 data is passed as an array of long, which Atom matches in size.
      XChangeProperty(d_, window_, Intern("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(types.data()), static_cast<int>(types.size()));
      flags |= 1;
    }
    // Fills a short list up with zeros and cuts a long one to the three slots of the message; the
    // property above already holds all of it.
    types.resize(3, 0);
    Send(target, "XdndEnter", flags, static_cast<long>(types[0]), static_cast<long>(types[1]),
         static_cast<long>(types[2]));
  }
  void Position(Window target, int x, int y, const char* action = "XdndActionCopy") {
    // The position is packed as x in the upper and y in the lower 16 bits: 50,60 becomes 50 *
    // 65536 + 60 = 3276860. These are coordinates on the screen; the tests expect the same numbers
    // in the widget, so the window has to lie at the screen's origin.
    Send(target, "XdndPosition", 0, (long{x} << 16) | y, CurrentTime, static_cast<long>(Intern(action)));
  }

  // Answers conversions and keeps the port's messages.
  void Pump() {
    // XPending sends out what is buffered and does not wait, so this returns as soon as nothing
    // more is there and the port's loop can go on.
    while (XPending(d_) > 0) {
      XEvent e;
      XNextEvent(d_, &e);
      if (e.type == ClientMessage) {
        received.push_back(e.xclient);
      } else if (e.type == SelectionRequest) {
        const XSelectionRequestEvent& r = e.xselectionrequest;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.time = r.time;
        // None tells the requestor that the conversion was refused; it stays so for any target but
        // the uri list.
        reply.property = None;
        if (r.target == Intern("text/uri-list")) {
          // The data has to be in the requestor's property before the notify, which is the sign to
          // read it.
          XChangeProperty(d_, r.requestor, r.property, r.target, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(list_.data()), static_cast<int>(list_.size()));
          reply.property = r.property;
        }
        XSendEvent(d_, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XSync(d_, False);
      }
    }
  }
  // The last message of this type, or one of type 0.
  XClientMessageEvent Last(const char* type) {
    for (auto it = received.rbegin(); it != received.rend(); ++it) {
      if (it->message_type == Intern(type)) return *it;
    }
    // All zero, so a test that looks for a set bit or an atom in a missing message fails in the
    // ordinary way.
    return XClientMessageEvent{};
  }
  // Messages stay in received for the whole test, so this is a running total: a test waiting for
  // one more answer asks for the next higher number.
  int Count(const char* type) {
    int n = 0;
    for (const XClientMessageEvent& m : received) n += m.message_type == Intern(type);
    return n;
  }

  std::vector<XClientMessageEvent> received;

 private:
  Display* d_ = nullptr;
  Window window_ = 0;
  std::string list_;
};

// The port and the source share one thread, so neither may block waiting for the other. The port's
// loop runs and its condition pumps the source; without the pumping, the port's request for the
// file list would never be answered.
class X11Xdnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ZqToolkitInit(kZqOptionStartOle);
    port_ = ZqWindowPortX11::CreateTopLevel("xdnd test", 400, 300, 0);
    ASSERT_TRUE(port_);
    ASSERT_TRUE(port_->RunUntil([&] { return port_->IsMapped(); }, 5000));
    port_->GetRootWidget()->SetVisible(true, false);
    widget_ = new ZqTestDropWidget(1, ZqRect(0, 0, 400, 300), &log_);
    port_->GetRootWidget()->AddChild(widget_, false);
    ASSERT_EQ(port_->EnableDrop(true, true), 0);
    // The pointer away from the window, for the leaves.
    XWarpPointer(port_->GetDisplay(), 0, DefaultRootWindow(port_->GetDisplay()), 0, 0, 0, 0, 700, 500);
    source_ = std::make_unique<FakeSource>(
        "file:///srv/dnd/b%20file.wav\r\nfile:///srv/dnd/Gr%C3%BC%C3%9Fe.wav\r\nfile:///srv/dnd/a.wav\r\n");
    ASSERT_TRUE(source_->Ok());
    target_ = port_->GetXWindow();
  }
  void TearDown() override {
    // The source goes before the port, and the port before the toolkit whose connection it uses.
    source_.reset();
    port_.reset();
    ZqToolkitShutdown();
  }
  // Both sides step until there are count messages of type.
  bool Await(const char* type, int count) {
    return port_->RunUntil(
        [&] {
          source_->Pump();
          return source_->Count(type) >= count;
        },
        2000);
  }
  // Both sides step for a while: what should not come has had its chance.
  void Settle() {
    // A condition that is never true uses up the whole time, which is what a check for something
    // not happening needs.
    port_->RunUntil(
        [&] {
          source_->Pump();
          return false;
        },
        200);
  }
  Atom A(const char* name) { return source_->Intern(name); }

  std::unique_ptr<ZqWindowPortX11> port_;
  std::unique_ptr<FakeSource> source_;
  ZqTestDropWidget* widget_ = nullptr;
  Lines log_;
  Window target_ = 0;
};

TEST_F(X11Xdnd, TheWindowIsXdndAwareVersion5UntilDropsEnd) {
  Display* dpy = port_->GetDisplay();
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(dpy, target_, A("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &count, &after,
                               &data),
            Success);
  ASSERT_EQ(count, 1u);
  // Xlib returns format 32 data as an array of long, also where long has 64 bits.
  EXPECT_EQ(*reinterpret_cast<const long*>(data), 5);
  XFree(data);
  EXPECT_EQ(port_->EnableDrop(false, false), 0);
  XGetWindowProperty(dpy, target_, A("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data);
  // Type 0 means that the window has no such property any more.
  EXPECT_EQ(type, 0u);
  if (data) XFree(data);
  // Later drags are ignored: no answer at all.
  source_->Enter(target_, {A("text/uri-list")});
  source_->Position(target_, 50, 60);
  Settle();
  EXPECT_EQ(source_->Count("XdndStatus"), 0);
  EXPECT_TRUE(log_.empty());
}

TEST_F(X11Xdnd, AcceptedMovesAreAnsweredWithCopyAndTheDropFinishes) {
  source_->Enter(target_, {A("text/plain"), A("text/uri-list")});
  source_->Position(target_, 50, 60);
  // The first answer waits on the files; the accepting one follows them.
  ASSERT_TRUE(Await("XdndStatus", 2));
  // The first position is refused because the port does not have the file list yet. Once the
  // conversion is answered it sends a second status, now with bit 0 set and the action, without
  // the source asking again.
  EXPECT_EQ(source_->received[0].data.l[1] & 1, 0);
  XClientMessageEvent status = source_->Last("XdndStatus");
  EXPECT_EQ(static_cast<Window>(status.data.l[0]), target_);
  EXPECT_EQ(status.data.l[1] & 1, 1);
  EXPECT_EQ(static_cast<Atom>(status.data.l[4]), A("XdndActionCopy"));

  // Both sides have to agree: the source now offers a move and the widget takes one. The offer
  // shows in the log, as a2 for copy and a1 for move, and the drop has the move's e1.
  widget_->effect = kZqDropMove;
  source_->Position(target_, 70, 60, "XdndActionMove");
  ASSERT_TRUE(Await("XdndStatus", 3));
  EXPECT_EQ(static_cast<Atom>(source_->Last("XdndStatus").data.l[4]), A("XdndActionMove"));

  source_->Send(target_, "XdndDrop", 0, CurrentTime, 0, 0);
  ASSERT_TRUE(Await("XdndFinished", 1));
  XClientMessageEvent finished = source_->Last("XdndFinished");
  EXPECT_EQ(finished.data.l[1] & 1, 1);
  EXPECT_EQ(static_cast<Atom>(finished.data.l[2]), A("XdndActionMove"));
  // The files come in byte order, not in that of the list: 'G' (0x47) is before 'a' (0x61), and
  // "a.wav" before "b file.wav".
  EXPECT_EQ(log_, (Lines{"over enter 50,60 m0 a2", "over 70,60 m0 a1", "drop 70,60 e1",
                         "file /srv/dnd/Gr\xc3\xbc\xc3\x9f" "e.wav", "file /srv/dnd/a.wav",
                         "file /srv/dnd/b file.wav"}));
}

TEST_F(X11Xdnd, AWidgetTakingNothingRefusesAndTheLeaveIsTold) {
  widget_->effect = kZqDropNone;
  source_->Enter(target_, {A("a"), A("b"), A("c"), A("text/uri-list")});  // the list on the source
  source_->Position(target_, 50, 60);
  // Two answers again: one while the files are on their way and one with the widget's refusal,
  // which names no action.
  ASSERT_TRUE(Await("XdndStatus", 2));
  XClientMessageEvent status = source_->Last("XdndStatus");
  EXPECT_EQ(status.data.l[1] & 1, 0);
  EXPECT_EQ(static_cast<Atom>(status.data.l[4]), 0u);
  source_->Send(target_, "XdndLeave", 0, 0, 0, 0);
  Settle();
  EXPECT_EQ(log_, (Lines{"over enter 50,60 m0 a2", "leave"}));
}

TEST_F(X11Xdnd, DragsWithoutAFileListOrOfOldVersionsAreNotTaken) {
  source_->Enter(target_, {A("text/plain")});
  source_->Position(target_, 50, 60);
  // One answer is enough here, as there is no list to wait for. The drop is still answered with a
  // finished message, whose clear bit 0 says that nothing was taken, so the source is not left
  // waiting.
  ASSERT_TRUE(Await("XdndStatus", 1));
  EXPECT_EQ(source_->Last("XdndStatus").data.l[1] & 1, 0);
  source_->Send(target_, "XdndDrop", 0, CurrentTime, 0, 0);
  ASSERT_TRUE(Await("XdndFinished", 1));
  EXPECT_EQ(source_->Last("XdndFinished").data.l[1] & 1, 0);

  source_->Enter(target_, {A("text/uri-list")}, 2);
  source_->Position(target_, 50, 60);
  Settle();
  // Still the one from the first drag: a version 2 source gets no answer at all.
  EXPECT_EQ(source_->Count("XdndStatus"), 1);
  EXPECT_TRUE(log_.empty());
}

TEST_F(X11Xdnd, AnOwnDragFollowsThePointerAndEscapeCancelsIt) {
  Display* dpy = port_->GetDisplay();
  ZqTestDropWidget::Log sourceLog;
  // The source widget covers only the corner up to 40,40, so at 120,90 the pointer is over the
  // large widget, and the drag is logged there.
  auto* source = new ZqTestDropWidget(2, ZqRect(0, 0, 40, 40), &sourceLog);
  port_->GetRootWidget()->AddChild(source, false);
  ZqDragData payload;
  payload.AddItem(kZqDragTypeFiles, "/own", 5);
  // The source widget is made known to the root before the port starts the drag; the "src" in the
  // target's lines and the source's own end line depend on it.
  port_->GetRootWidget()->PrepareDrag(source, &payload, nullptr);
  port_->StartDrag(&payload, kZqDropCopy, nullptr, 0, ZqPoint());
  ASSERT_TRUE(port_->IsDragRunning());
  // Moving the pointer makes the server send a true motion event, so the drag is led by the same
  // input as a user's.
  XWarpPointer(dpy, 0, target_, 0, 0, 0, 0, 120, 90);
  ASSERT_TRUE(port_->RunUntil([&] { return !log_.empty(); }, 2000));
  EXPECT_EQ(log_, (Lines{"over enter 120,90 m0 a2 src"}));
  EXPECT_EQ(port_->GetCursor(), kZqCursorArrow);

  XKeyEvent k{};
  k.type = KeyPress;
  k.display = dpy;
  k.window = target_;
  k.root = DefaultRootWindow(dpy);
  k.keycode = XKeysymToKeycode(dpy, XK_Escape);
  k.same_screen = True;
  XSendEvent(dpy, target_, False, KeyPressMask, reinterpret_cast<XEvent*>(&k));
  ASSERT_TRUE(port_->RunUntil([&] { return !port_->IsDragRunning(); }, 2000));
  // Cancelled over the window: the widget under it gets the drop with no
  // effect.
  EXPECT_EQ(log_, (Lines{"over enter 120,90 m0 a2 src", "drop 120,90 e0 src", "file /own"}));
  // Only the last line is compared: the source is told of the end with effect 0, a cancelled drag.
  EXPECT_EQ(sourceLog.back(), "end away e0");
}

}  // namespace
