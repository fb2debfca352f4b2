// The line editor's selections on X11: the CLIPBOARD (copy, cut, paste)
// and PRIMARY (what was selected; the middle button pastes it), both as
// UTF8_STRING. Large transfers (INCR) are neither sent nor taken.
#include <X11/Xatom.h>

#include "gui/toolkit/port/zq_window_port_x11.h"

namespace {

// More than this goes in pieces (INCR), which the editor does not do.
long MaxPropertyBytes(Display* dpy) {
  // XExtendedMaxRequestSize gives 0 when the server lacks big requests, and the core limit is used
  // then. Both limits count 4-byte units, hence the times 4, and 100 bytes are kept back for the
  // request around the data: 65535 units give 262040 bytes.
  const long extended = XExtendedMaxRequestSize(dpy);
  return (extended > 0 ? extended : XMaxRequestSize(dpy)) * 4 - 100;
}

}  // namespace

// Whatever is not kZqSelectionPrimary maps to the clipboard. HandleSelectionClear and
// ReleaseSelections pass their slot index here, so kZqSelectionPrimary has to stay 1 for slots and
// atoms to agree.
Atom ZqWindowPortX11::SelectionAtom(int32_t selection) const {
  if (!display_) return None;
  return selection == kZqSelectionPrimary ? XA_PRIMARY : display_->clipboard;
}

void ZqWindowPortX11::NativeSetSelection(int32_t selection, const std::string& text) {
  Display* dpy = GetDisplay();
  if (!dpy || !IsAttached()) return;
  const int32_t k = selection == kZqSelectionPrimary ? 1 : 0;
  selectionText_[k] = text;
  XSetSelectionOwner(dpy, SelectionAtom(selection), xwindow_, lastInputTime_);
  // XSetSelectionOwner reports no failure, and the server ignores a time stamp older than the last
  // change of owner. Asking for the owner afterwards is how a refusal is noticed; the text is then
  // dropped, as no request for it will be answered.
  ownsSelection_[k] = XGetSelectionOwner(dpy, SelectionAtom(selection)) == xwindow_;
  if (!ownsSelection_[k]) selectionText_[k].clear();
}

void ZqWindowPortX11::NativeRequestSelection(int32_t selection) {
  Display* dpy = GetDisplay();
  if (!dpy || !IsAttached()) return;
  const int32_t k = selection == kZqSelectionPrimary ? 1 : 0;
  // The flag lets HandlePasteNotify tell an awaited answer from a stray one. The generation is
  // taken now and handed on with the text, because the answer comes later as an event and the edit
  // may have changed by then.
  pastePending_[k] = true;
  pasteGeneration_[k] = TextEditGeneration();
  // Whatever an earlier transfer left in the property goes first, so that it cannot be read as the
  // answer to this request.
  XDeleteProperty(dpy, xwindow_, display_->selectionProperty);
  XConvertSelection(dpy, SelectionAtom(selection), display_->utf8String, display_->selectionProperty, xwindow_,
                    lastInputTime_);
  XFlush(dpy);
}

// Returns true when the event answered a pending paste, even if nothing could be pasted. False
// means it was not for this method, as with the answer to an XDND conversion, whose selection is
// neither of the two here.
bool ZqWindowPortX11::HandlePasteNotify(const XSelectionEvent& e) {
  Display* dpy = GetDisplay();
  if (!dpy || e.requestor != xwindow_) return false;
  int32_t k = -1;
  if (e.selection == display_->clipboard) k = 0;
  if (e.selection == XA_PRIMARY) k = 1;
  if (k < 0 || !pastePending_[k]) return false;
  pastePending_[k] = false;
  // No property means the owner refused the conversion or there is no owner. The request is over
  // all the same, so the pending flag is cleared before this.
  if (e.property == None) return true;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  // The length is asked in 32-bit units, so the byte limit is divided by 4. True deletes the
  // property once it has been read to its end. An owner that starts an INCR transfer sends another
  // type than UTF8_STRING, so the test below leaves the text empty.
  if (XGetWindowProperty(dpy, xwindow_, e.property, 0, MaxPropertyBytes(dpy) / 4, True, AnyPropertyType, &actual,
                         &format, &count, &after, &data) == Success &&
      data && format == 8 && actual == display_->utf8String) {
    text.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  // The editor keeps only valid UTF-8 of whatever arrived.
  if (!text.empty()) DeliverSelection(pasteGeneration_[k], text);
  return true;
}

// A request gets a reply whether or not it can be served, since the requestor waits for one. The
// reply starts as a refusal, with property None, and names the property only after the data has
// been written to it.
void ZqWindowPortX11::AnswerSelectionRequest(const XSelectionRequestEvent& r) {
  Display* dpy = GetDisplay();
  if (!dpy) return;
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = dpy;
  reply.requestor = r.requestor;
  reply.selection = r.selection;
  reply.target = r.target;
  reply.time = r.time;
  reply.property = None;
  int32_t k = -1;
  if (r.selection == display_->clipboard) k = 0;
  if (r.selection == XA_PRIMARY) k = 1;
  // Old clients name no property: the target is the property then.
  const Atom property = r.property != None ? r.property : r.target;
  // The requestor's window belongs to another client and may be gone by now, so the calls on it
  // can raise X errors. The trap covers both the property writes and the final send.
  ZqX11ErrorTrap trap(dpy);
  if (k >= 0 && ownsSelection_[k]) {
    if (r.target == display_->targets) {
      // Format 32 data is handed to Xlib as an array of longs, whatever their width. Atom is an
      // unsigned long, so this array has the right layout.
      const Atom offered[] = {display_->targets, display_->utf8String};
      XChangeProperty(dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 2);
      reply.property = property;
    } else if (r.target == display_->utf8String &&
               static_cast<long>(selectionText_[k].size()) <= MaxPropertyBytes(dpy)) {
      XChangeProperty(dpy, r.requestor, property, display_->utf8String, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(selectionText_[k].data()),
                      static_cast<int>(selectionText_[k].size()));
      reply.property = property;
    }
  }
  XSendEvent(dpy, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  trap.Failed();
}

// Another client has taken the selection over. The text is let go with the ownership, as
// AnswerSelectionRequest serves it only while the flag is set.
void ZqWindowPortX11::HandleSelectionClear(const XSelectionClearEvent& e) {
  for (int32_t k = 0; k < 2; ++k) {
    if (e.selection == SelectionAtom(k)) {
      ownsSelection_[k] = false;
      selectionText_[k].clear();
    }
  }
}

void ZqWindowPortX11::ReleaseSelections() {
  Display* dpy = GetDisplay();
  for (int32_t k = 0; k < 2; ++k) {
    // The server is asked first because another client may have become the owner while its
    // SelectionClear is still in the queue. Setting None without the check could take the
    // selection from that client.
    if (ownsSelection_[k] && dpy && XGetSelectionOwner(dpy, SelectionAtom(k)) == xwindow_) {
      XSetSelectionOwner(dpy, SelectionAtom(k), None, lastInputTime_);
    }
    ownsSelection_[k] = false;
    selectionText_[k].clear();
  }
}
