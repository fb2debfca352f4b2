// The X11 port as an XDND drop target (version 5), taking text/uri-list:
// the source's messages become the port's drop messages, the file list is
// fetched by converting the source's selection when the drag first moves
// over the window, and every position is answered with the effect the
// widget under it chose.
#include <X11/Xatom.h>

#include <string>

#include "gui/toolkit/port/uri_list.h"
#include "gui/toolkit/port/zq_window_port_x11.h"

namespace {

constexpr long kXdndVersion = 5;
// Older sources put no time stamp on their positions nor take a finish
// with its action.
constexpr int32_t kXdndOldestVersion = 3;
// The longest file list taken, in 32-bit units (16 MB): a source offering
// more is refused rather than read in pieces.
constexpr long kMaxListLongs = 1L << 22;

}  // namespace

// Atoms hold for one display connection, so they are cached under displayGeneration_ and fetched
// again when it differs. A failed fetch leaves the stored generation alone, and the next call
// tries again.
bool ZqWindowPortX11::InternXdndAtoms() {
  Display* dpy = GetDisplay();
  if (!dpy) return false;
  if (xdnd_.atomsGeneration == displayGeneration_ && xdnd_.atoms.aware) return true;
  // The order here is the order of the indexes below: a name added or moved in one place must be
  // moved in the other. The casts are there because XInternAtoms takes pointers to non-const
  // characters.
  char* names[] = {const_cast<char*>("XdndAware"),       const_cast<char*>("XdndEnter"),
                   const_cast<char*>("XdndPosition"),    const_cast<char*>("XdndStatus"),
                   const_cast<char*>("XdndLeave"),       const_cast<char*>("XdndDrop"),
                   const_cast<char*>("XdndFinished"),    const_cast<char*>("XdndSelection"),
                   const_cast<char*>("XdndTypeList"),    const_cast<char*>("XdndActionCopy"),
                   const_cast<char*>("XdndActionMove"),  const_cast<char*>("text/uri-list"),
                   const_cast<char*>("INCR"),            const_cast<char*>("ZQ_XDND_DATA")};
  Atom atoms[14] = {};
  if (!XInternAtoms(dpy, names, 14, False, atoms)) return false;
  ZqXdndAtoms& a = xdnd_.atoms;
  a.aware = atoms[0];
  a.enter = atoms[1];
  a.position = atoms[2];
  a.status = atoms[3];
  a.leave = atoms[4];
  a.drop = atoms[5];
  a.finished = atoms[6];
  a.selection = atoms[7];
  a.typeList = atoms[8];
  a.actionCopy = atoms[9];
  a.actionMove = atoms[10];
  a.uriList = atoms[11];
  a.incr = atoms[12];
  a.property = atoms[13];
  xdnd_.atomsGeneration = displayGeneration_;
  return true;
}

// Returns 0 on success and -1 when the window or the atoms are missing or the server reported an
// error. Sources look for the XdndAware property before they send anything, so setting or deleting
// it switches the drop target on or off.
int32_t ZqWindowPortX11::NativeEnableDrop(bool enable) {
  Display* dpy = GetDisplay();
  if (!dpy || !IsAttached() || !InternXdndAtoms()) return -1;
  ZqX11ErrorTrap trap(dpy);
  if (enable) {
    // A long and not an int32_t, because Xlib reads format 32 data as longs even where they are 64
    // bits wide.
    const long version = kXdndVersion;
    XChangeProperty(dpy, xwindow_, xdnd_.atoms.aware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
  } else {
    XDeleteProperty(dpy, xwindow_, xdnd_.atoms.aware);
    // With the source forgotten, later positions or drops of a drag in progress no longer match in
    // HandleXdndMessage and are ignored.
    XdndReset();
  }
  return trap.Failed() ? -1 : 0;
}

// True means the message was one of the four a drop target receives and needs no other handler,
// even when it was ignored. The atoms must be those of the present connection, or the comparison
// would mean nothing.
bool ZqWindowPortX11::HandleXdndMessage(const XClientMessageEvent& m) {
  const ZqXdndAtoms& a = xdnd_.atoms;
  if (!a.aware || xdnd_.atomsGeneration != displayGeneration_) return false;
  const Atom type = m.message_type;
  if (type != a.enter && type != a.position && type != a.leave && type != a.drop) return false;
  // A window that takes no drops hears none, whatever a source sends it.
  if (!IsDropEnabled() || m.format != 32) return true;
  // The source window is in l[0] of all four messages. Only an enter may set a new source; the
  // others count only when they come from the source already known, so messages after a reset or
  // from a second source change nothing.
  const auto from = static_cast<Window>(m.data.l[0]);
  if (type == a.enter) {
    XdndEnter(m);
  } else if (from == xdnd_.source && xdnd_.source != 0) {
    if (type == a.position) {
      XdndPosition(m);
    } else if (type == a.leave) {
      XdndLeave();
    } else {
      XdndDrop(m);
    }
  }
  return true;
}

void ZqWindowPortX11::XdndEnter(const XClientMessageEvent& m) {
  // A source that never said goodbye is forgotten.
  if (xdnd_.source) XdndLeave();
  // The top byte of l[1] is the version and bit 0 says that there are more than three types:
  // 0x05000001 is version 5 with a type list. A version below the oldest one leaves the source at
  // 0, so the rest of that drag is ignored.
  const auto flags = static_cast<unsigned long>(m.data.l[1]);
  const auto version = static_cast<int32_t>(flags >> 24);
  if (version < kXdndOldestVersion) return;
  xdnd_.source = static_cast<Window>(m.data.l[0]);
  xdnd_.version = version;
  xdnd_.offersUriList = false;
  if (flags & 1) {
    // More than three types: the list is on the source window.
    Display* dpy = GetDisplay();
    ZqX11ErrorTrap trap(dpy);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // At most 1024 units are read, which is 1024 atoms. The property is the source's own, so it is
    // not deleted, and as that window may vanish at any time the read is done under the trap.
    if (XGetWindowProperty(dpy, xdnd_.source, xdnd_.atoms.typeList, 0, 1024, False, XA_ATOM, &actual, &format,
                           &count, &after, &data) == Success &&
        actual == XA_ATOM && format == 32 && data) {
      const auto* types = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < count; ++i) xdnd_.offersUriList |= types[i] == xdnd_.atoms.uriList;
    }
    if (data) XFree(data);
    trap.Failed();
  } else {
    // Up to three types travel in l[2] to l[4]. Unused places hold None, which cannot equal an
    // interned atom.
    for (int i = 2; i < 5; ++i) xdnd_.offersUriList |= static_cast<Atom>(m.data.l[i]) == xdnd_.atoms.uriList;
  }
}

// Takes over point, time, modifiers and allowed effect, then answers according to how far the file
// list has come. The source waits for a status before it sends its next position, so each path
// ends in one while the drag lasts.
void ZqWindowPortX11::XdndPosition(const XClientMessageEvent& m) {
  Display* dpy = GetDisplay();
  // The root position is packed with x in the high 16 bits and y in the low ones: 0x012C00C8 is x
  // 300, y 200. XTranslateCoordinates then turns it into window coordinates.
  const auto packed = static_cast<unsigned long>(m.data.l[2]);
  const int rootX = static_cast<int>((packed >> 16) & 0xFFFF);
  const int rootY = static_cast<int>(packed & 0xFFFF);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(dpy, DefaultRootWindow(dpy), xwindow_, rootX, rootY, &x, &y, &child);
  xdnd_.point = ZqPoint(x, y);
  xdnd_.time = static_cast<Time>(m.data.l[3]);
  // The position carries no keys: they are read as the message is taken.
  Window root = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  // The query fails when the pointer is on another screen; the modifiers read before are then
  // kept.
  if (XQueryPointer(dpy, xwindow_, &root, &child, &rx, &ry, &wx, &wy, &mask)) {
    xdnd_.modifiers = ZqModifiersFromNativeState(mask);
  }
  const auto action = static_cast<Atom>(m.data.l[4]);
  // Actions other than copy and move leave nothing allowed, and the widgets are asked with
  // kZqDropNone as the starting effect.
  xdnd_.allowed = action == xdnd_.atoms.actionCopy ? kZqDropCopy
                  : action == xdnd_.atoms.actionMove ? kZqDropMove
                                                     : kZqDropNone;
  if (!xdnd_.offersUriList) {
    XdndSend(xdnd_.atoms.status, 0, None);
    return;
  }
  // The state runs from kNoData through kRequested to kArrived. Until the list is here the widgets
  // hear nothing and the source is told 2: not accepted yet, but keep sending positions. Once it
  // has arrived, the widgets decide on each move.
  switch (xdnd_.data) {
    case ZqXdndState::kNoData:
      XdndRequestData(xdnd_.time);
      XdndSend(xdnd_.atoms.status, 2, None);
      break;
    case ZqXdndState::kRequested:
      XdndSend(xdnd_.atoms.status, 2, None);
      break;
    case ZqXdndState::kArrived:
      XdndDeliverMove();
      break;
  }
}

// Starts the fetch that HandleXdndSelection completes. The time comes from the source's message,
// so that the conversion refers to the drag it is running now. Setting kRequested keeps further
// positions from asking again.
void ZqWindowPortX11::XdndRequestData(Time time) {
  Display* dpy = GetDisplay();
  XDeleteProperty(dpy, xwindow_, xdnd_.atoms.property);
  XConvertSelection(dpy, xdnd_.atoms.selection, xdnd_.atoms.uriList, xdnd_.atoms.property, xwindow_, time);
  xdnd_.data = ZqXdndState::kRequested;
}

// The effect goes in as what the source allows and comes back as what the widget chose. The first
// call of a drag is an enter with the files; the later ones are moves without them.
void ZqWindowPortX11::XdndDeliverMove() {
  uint8_t effect = xdnd_.allowed;
  if (!xdnd_.entered) {
    xdnd_.entered = true;
    DropTargetEnter(&xdnd_.payload, xdnd_.point, xdnd_.modifiers, &effect);
  } else {
    DropTargetOver(xdnd_.point, xdnd_.modifiers, &effect);
  }
  // The widget code just called may have detached the window or ended the drag by disabling drops,
  // and there is then no one to answer.
  if (!IsAttached() || !xdnd_.source) return;
  // Every move is to be reported (bit 1), no rectangle spared.
  XdndSend(xdnd_.atoms.status, effect != kZqDropNone ? 3 : 2, effect != kZqDropNone ? XdndAction(effect) : None);
}

// The widgets are told only if they were entered before, so an enter is matched by a leave or a
// drop. The message carries no position, hence the pointer query; the widgets also learn whether
// that point lies inside the client area.
void ZqWindowPortX11::XdndLeave() {
  if (xdnd_.entered) {
    Display* dpy = GetDisplay();
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = -1, wy = -1;
    unsigned int mask = 0;
    XQueryPointer(dpy, xwindow_, &root, &child, &rx, &ry, &wx, &wy, &mask);
    const ZqPoint at(wx, wy);
    const ZqPoint size = GetClientSize();
    DropTargetLeave(ZqRect(0, 0, size.x, size.y).Contains(at), at);
  }
  XdndReset();
}

void ZqWindowPortX11::XdndDrop(const XClientMessageEvent& m) {
  if (!xdnd_.offersUriList) {
    XdndSend(xdnd_.atoms.finished, 0, None);
    XdndReset();
    return;
  }
  // The drop can come before the file list. The flag then makes HandleXdndSelection finish the
  // drop when the list arrives, and the source waits for its finished message until then.
  xdnd_.dropPending = true;
  switch (xdnd_.data) {
    case ZqXdndState::kNoData:
      // No position has asked for the data yet, so the request uses the drop's own time stamp,
      // which is in l[2].
      XdndRequestData(static_cast<Time>(m.data.l[2]));
      break;
    case ZqXdndState::kRequested:
      break;
    case ZqXdndState::kArrived:
      XdndFinishDrop();
      break;
  }
}

void ZqWindowPortX11::XdndFinishDrop() {
  uint8_t effect = xdnd_.allowed;
  // When the list arrives only after the drop, the widgets have heard nothing of the drag. They
  // get the enter first, and the effect is set back to the allowed one so that the drop does not
  // start from the enter's answer.
  if (!xdnd_.entered) {
    xdnd_.entered = true;
    DropTargetEnter(&xdnd_.payload, xdnd_.point, xdnd_.modifiers, &effect);
    effect = xdnd_.allowed;
  }
  DropTargetDrop(xdnd_.point, xdnd_.modifiers, &effect);
  if (IsAttached() && xdnd_.source) {
    XdndSend(xdnd_.atoms.finished, effect != kZqDropNone ? 1 : 0,
             effect != kZqDropNone ? XdndAction(effect) : None);
  }
  // The reset comes after the finished message, because XdndSend needs the source that it clears.
  XdndReset();
}

// Reads and deletes the property before looking at the state of the drag, so that an answer
// arriving after a leave does not stay on the window. Such an answer is then discarded, as the
// source is 0 or no data is awaited.
void ZqWindowPortX11::HandleXdndSelection(const XSelectionEvent& e) {
  if (!xdnd_.atoms.aware || e.requestor != xwindow_ || e.selection != xdnd_.atoms.selection) return;
  Display* dpy = GetDisplay();
  std::string list;
  if (e.property != None) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A remainder in after means that the list exceeds the limit. It is treated like a refused or
    // INCR answer: the list stays empty, and the drag goes on with no files.
    if (XGetWindowProperty(dpy, xwindow_, e.property, 0, kMaxListLongs, True, AnyPropertyType, &actual, &format,
                           &count, &after, &data) == Success &&
        data && format == 8 && actual != xdnd_.atoms.incr && after == 0) {
      list.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
  }
  if (!xdnd_.source || xdnd_.data != ZqXdndState::kRequested) return;
  // A refused conversion leaves the drag without files: the widgets may
  // still decline it.
  xdnd_.payload.Clear();
  ZqParseUriList(list.data(), list.size(), &xdnd_.payload);
  xdnd_.payload.SortFiles();
  xdnd_.data = ZqXdndState::kArrived;
  if (xdnd_.dropPending) {
    XdndFinishDrop();
  } else {
    XdndDeliverMove();
  }
}

// Whatever is not a move counts as a copy. The callers send None themselves when the effect is
// kZqDropNone, so it does not get here.
long ZqWindowPortX11::XdndAction(uint8_t effect) const {
  return static_cast<long>(effect == kZqDropMove ? xdnd_.atoms.actionMove : xdnd_.atoms.actionCopy);
}

// Status and finished share this layout except for the action, which is in l[4] of a status and in
// l[2] of a finish. Flags of 3 in a status mean accepted and keep sending; 1 in a finish means
// that the drop was taken.
void ZqWindowPortX11::XdndSend(Atom type, long flags, long action) {
  Display* dpy = GetDisplay();
  if (!dpy || !xdnd_.source) return;
  XClientMessageEvent m{};
  m.type = ClientMessage;
  m.display = dpy;
  m.window = xdnd_.source;
  m.message_type = type;
  m.format = 32;
  m.data.l[0] = static_cast<long>(xwindow_);
  m.data.l[1] = flags;
  if (type == xdnd_.atoms.status) {
    m.data.l[4] = action;  // the rectangle in l[2] and l[3] stays empty
  } else {
    m.data.l[2] = action;
  }
  // The source may be gone already.
  ZqX11ErrorTrap trap(dpy);
  XSendEvent(dpy, xdnd_.source, False, NoEventMask, reinterpret_cast<XEvent*>(&m));
  trap.Failed();
}

// Ends the drag but keeps the atoms, which belong to the connection. Point, time, modifiers and
// allowed effect are left as they are, since the next position writes them. An answer still under
// way is dropped because the state is no longer kRequested.
void ZqWindowPortX11::XdndReset() {
  xdnd_.source = 0;
  xdnd_.version = 0;
  xdnd_.offersUriList = false;
  xdnd_.data = ZqXdndState::kNoData;
  xdnd_.payload.Clear();
  xdnd_.entered = false;
  xdnd_.dropPending = false;
}
