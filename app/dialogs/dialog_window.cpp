/*
 * Creates dialogs, builds their controls from templates, reports events to their procedures and
 * frees them later. A dialog is on gOpen from just before its init message until Destroy moves it
 * to gDestroyed, where it waits for collection. Nearly every report runs through Send into
 * procedure code that may destroy the dialog, so the methods look at destroyed_ again afterwards.
 * The depth_ count keeps the object in memory until the outermost call has returned.
 */
#include "app/dialogs/dialog_window.h"

#include <algorithm>

#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/dialog_view.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_placement.h"
#include "gui/toolkit/port/zq_window_port_base.h"

namespace {

// UI thread only, as every dialog is.
std::vector<QvDlgWindow*> gOpen;
std::vector<QvDlgWindow*> gDestroyed;
QvDlgShowHook gShowHook = nullptr;
void* gShowHookData = nullptr;

void TimerFired(ZqWindowPortBase*, uint32_t id, void* userData) {
  auto* dialog = static_cast<QvDlgWindow*>(userData);
  QvDlgEnterCall(dialog);
  // A destroyed dialog lives on until it is collected, and a tick that arrives in that time is
  // dropped.
  if (!dialog->IsDestroyed()) dialog->Send(kQvWmTimer, id, 0);
  QvDlgLeaveCall(dialog);
}

}  // namespace

// Calls nest: a close request from the window counts one, and the Send inside it makes two.
void QvDlgEnterCall(QvDlgWindow* dialog) {
  ++dialog->depth_;
}
// Only counts down and never frees, so a caller may still read the dialog right after leaving.
void QvDlgLeaveCall(QvDlgWindow* dialog) {
  --dialog->depth_;
}

void QvDlgCollectDestroyed() {
  // Freeing one may destroy others (its procedure ended a child), so the
  // list is walked afresh each time.
  for (bool freed = true; freed;) {
    freed = false;
    for (auto it = gDestroyed.begin(); it != gDestroyed.end(); ++it) {
      if ((*it)->depth_ > 0) continue;
      QvDlgWindow* dialog = *it;
      // Taken off the list before the delete, since the destructor may run code that changes the
      // list; the iterator is dead after this, hence the break and the fresh walk.
      gDestroyed.erase(it);
      delete dialog;
      freed = true;
      break;
    }
  }
}

void QvDlgStepAll() {
  // Walks a copy, because a dispatch can open or destroy dialogs. One opened during the step waits
  // for the next.
  for (QvDlgWindow* dialog : std::vector<QvDlgWindow*>(gOpen)) {
    // Compares the pointer without following it: an earlier dispatch may have created a dialog,
    // and creating one also frees destroyed ones.
    if (std::find(gOpen.begin(), gOpen.end(), dialog) == gOpen.end()) continue;
    if (ZqWindowPortBase* port = dialog->GetPort()) port->Dispatch();
  }
  QvDlgCollectDestroyed();
}

// Newest first. The loop relies on Destroy taking the dialog off gOpen; a dialog with a call still
// on the stack stays on gDestroyed for a later collection.
void QvDlgDestroyAll() {
  while (!gOpen.empty()) gOpen.back()->Destroy();
  QvDlgCollectDestroyed();
}

QvDlgWindow* QvDlgFromWindow(ZqNativeWindow window) {
  for (QvDlgWindow* dialog : gOpen) {
    if (window && dialog->GetWindow() == window) return dialog;
  }
  return nullptr;
}

int32_t QvDlgOpenCount() {
  return static_cast<int32_t>(gOpen.size());
}

void QvDlgSetShowHook(QvDlgShowHook hook, void* userData) {
  gShowHook = hook;
  gShowHookData = userData;
}

QvDlgWindow* QvDlgCreate(const QvModuleRecord* module, uint32_t templateId, ZqNativeWindow owner,
                         QvDlgProc proc, void* userData, intptr_t initParam) {
  const QvDlgTemplate* tpl = QvFindDialogTemplate(module, templateId);
  return tpl ? QvDlgCreateIndirect(module, *tpl, owner, proc, userData, initParam) : nullptr;
}

QvDlgWindow* QvDlgCreateIndirect(const QvModuleRecord* module, const QvDlgTemplate& tpl, ZqNativeWindow owner,
                                 QvDlgProc proc, void* userData, intptr_t initParam) {
  QvDlgCollectDestroyed();
  auto* dialog = new QvDlgWindow;
  // Held across the whole of Open: the procedure may destroy this dialog and then create another,
  // whose collection would otherwise free this one while Open still uses it.
  QvDlgEnterCall(dialog);
  const bool open = dialog->Open(module, tpl, owner, proc, userData, initParam);
  QvDlgLeaveCall(dialog);
  if (!open) {
    // Open fails only when no window could be made, before the dialog joined gOpen or its
    // procedure heard anything, so it is deleted directly without kQvWmDestroy.
    delete dialog;
    return nullptr;
  }
  // Destroyed by its own initialisation: gone before the caller sees it.
  if (dialog->IsDestroyed()) {
    QvDlgCollectDestroyed();
    return nullptr;
  }
  return dialog;
}

QvDlgWindow::~QvDlgWindow() {
  // Comes before the port goes, so that nothing the view hears during the teardown reaches a
  // half-destroyed dialog.
  if (view_) view_->Disconnect();
  view_ = nullptr;
  // Asked for now, as the handle cannot be had once the port is reset.
  ZqNativeWindow window = GetWindow();
  const bool headless = port_ && window && ZqIsHeadlessWindowId(window);
  port_.reset();
  // A headless window outlives its port; the dialog's goes with it.
  if (headless) ZqHeadlessDestroyWindow(window);
}

bool QvDlgWindow::Open(const QvModuleRecord* module, const QvDlgTemplate& tpl, ZqNativeWindow owner,
                       QvDlgProc proc, void* userData, intptr_t initParam) {
  module_ = module;
  template_ = tpl;
  caption_ = tpl.caption ? tpl.caption : "";
  owner_ = owner;
  proc_ = proc;
  userData_ = userData;
  units_ = QvDlgGetBaseUnits(tpl.fontFace, tpl.fontPoints > 0 ? tpl.fontPoints : 8);
  const ZqPoint size(QvDlgUnitsToPixelsX(tpl.cx, units_), QvDlgUnitsToPixelsY(tpl.cy, units_));
  if (!MakeWindow(size)) return false;
  // Needs the template's items, so it must run before they are cleared below.
  BuildControls();
  fontFace_ = tpl.fontFace ? tpl.fontFace : "";
  template_.caption = nullptr;
  // Points into the dialog's own string, since Paint reads the font name long after the caller's
  // template may be gone.
  template_.fontFace = fontFace_.c_str();
  template_.items = nullptr;
  template_.itemCount = 0;
  // Listed before the init message, so the procedure can already find the dialog by its window,
  // and a Destroy from there finds it on the list.
  gOpen.push_back(this);
  // A nonzero answer asks for the default focus, the first tab stop; a focus the procedure has set
  // itself is kept.
  const bool defaultFocus = Send(kQvWmInitDialog, 0, initParam) != 0;
  // Still a success: the creator tells this case apart through IsDestroyed.
  if (destroyed_) return true;
  if (defaultFocus && !focus_) SetFocus(NextTabStop(nullptr, false));
  RedrawAll();
  // Unless the procedure hid it.
  if (showAfterInit_ && !hidden_ && !destroyed_) ShowNative(true);
  if (gShowHook && !destroyed_) gShowHook(this, gShowHookData);
  return true;
}

void QvDlgWindow::BuildControls() {
  BuildItems(template_.items, template_.itemCount, ZqPoint(), true);
}

std::vector<QvDlgControl*> QvDlgWindow::AddPage(const QvDlgTemplate& page, ZqPoint origin) {
  std::vector<QvDlgControl*> added = BuildItems(page.items, page.itemCount, origin, false);
  for (QvDlgControl* control : added) Redraw(control);
  return added;
}

std::vector<QvDlgControl*> QvDlgWindow::BuildItems(const QvDlgItemTemplate* items, uint32_t count,
                                                   ZqPoint origin, bool takesDefault) {
  std::vector<QvDlgControl*> built;
  QvDlgControl* previous = nullptr;
  // A page starts as if the default were already found, so its buttons leave defaultId_ alone; in
  // a dialog the first default push button wins.
  bool haveDefault = !takesDefault;
  for (uint32_t i = 0; i < count; ++i) {
    const QvDlgItemTemplate& item = items[i];
    auto control = std::make_unique<QvDlgControl>();
    control->dialog = this;
    control->className = item.className ? item.className : "";
    control->kind = QvDlgKindOf(item.className, item.style);
    control->id = item.id;
    control->style = item.style;
    control->text = item.text ? item.text : "";
    control->rect = QvDlgUnitsToPixels(item.x, item.y, item.cx, item.cy, units_);
    control->rect = ZqRect(control->rect.left + origin.x, control->rect.top + origin.y,
                           control->rect.right + origin.x, control->rect.bottom + origin.y);
    control->enabled = (item.style & kQvWsDisabled) == 0;
    control->visible = (item.style & kQvWsVisible) != 0;
    control->lineHeight = units_.y;
    control->charWidth = units_.x;
    switch (control->kind) {
      case kQvDlgPushButton:
        if ((item.style & kQvBsTypeMask) == kQvBsDefPushButton && !haveDefault) {
          defaultId_ = item.id;
          haveDefault = true;
        }
        break;
      case kQvDlgComboBox: {
        // The template's height counts the open list; the box itself is one
        // line of text high.
        const int32_t closed = std::min(control->rect.Height(), units_.y + 8);
        // With units_.y 16 and a height of 100 the box keeps 24 and the list gets 76; a height of
        // 20 is all box and leaves the list 0.
        control->dropHeight = std::max(control->rect.Height() - closed, 0);
        control->rect.bottom = control->rect.top + closed;
        control->text.clear();
        break;
      }
      case kQvDlgEdit:
        // Offsets count bytes, not characters; the caret starts behind the last one.
        control->caret = control->selectionAnchor = control->text.size();
        break;
      case kQvDlgUpDown:
        // The buddy is the item just before in the same template, so reordering items changes it;
        // a first item gets none.
        if ((item.style & kQvUdsAutoBuddy) && previous) control->buddy = previous;
        break;
      default:
        break;
    }
    previous = control.get();
    built.push_back(control.get());
    // Controls are held by pointer, so those handed out earlier stay valid when a page makes the
    // vector grow.
    controls_.push_back(std::move(control));
  }
  return built;
}

ZqNativeWindow QvDlgWindow::GetWindow() const {
  return port_ ? port_->GetNativeWindow() : nullptr;
}

ZqPoint QvDlgWindow::GetClientSize() const {
  if (askedSize_.x > 0 && askedSize_.y > 0) return askedSize_;
  return port_ ? port_->GetClientSize() : ZqPoint();
}

void QvDlgWindow::SetClientSize(ZqPoint size) {
  // Refusing empty sizes also keeps 0, 0 free to mean that no size was asked for.
  if (!port_ || size.x <= 0 || size.y <= 0) return;
  askedSize_ = size;
  port_->SetClientSize(size.x, size.y);
}

QvDlgControl* QvDlgWindow::GetControl(int32_t id) const {
  for (const auto& c : controls_) {
    if (c->id == id) return c.get();
  }
  return nullptr;
}

// Without a procedure the answer is 0, which counts as unhandled: a close request then goes on to
// Cancel.
intptr_t QvDlgWindow::Send(uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (!proc_) return 0;
  QvDlgEnterCall(this);
  const intptr_t answer = proc_(this, message, wparam, lparam);
  QvDlgLeaveCall(this);
  return answer;
}

void QvDlgWindow::Command(QvDlgControl* control, int32_t id, uint16_t code) {
  // lparam carries the control object, not a window handle, and is null when the dialog has no
  // control with that id.
  Send(kQvWmCommand, QvDlgCommandParam(id, code), reinterpret_cast<intptr_t>(control));
}

intptr_t QvDlgWindow::Notify(QvDlgControl* control, int32_t code) {
  // Lives on the stack, so the procedure may use it only until it returns.
  QvDlgNotify n{control, control ? control->id : 0, code};
  return Send(kQvWmNotify, static_cast<uintptr_t>(n.id), reinterpret_cast<intptr_t>(&n));
}

void QvDlgWindow::ListViewChanged(QvDlgControl* control, int32_t row, uint32_t oldState, uint32_t newState) {
  // The structure takes the new state before the old one, the reverse of the parameters.
  QvDlgListViewNotify n{{control, control->id, kQvLvnItemChanged}, row, 0, newState, oldState, kQvLvifState};
  Send(kQvWmNotify, static_cast<uintptr_t>(control->id), reinterpret_cast<intptr_t>(&n));
}

void QvDlgWindow::Scroll(QvDlgControl* control, uint16_t code) {
  const bool vertical = control->kind == kQvDlgUpDown || (control->style & kQvTbsVert);
  // Code in the low half, position in the high: code 5 at position 300 gives 0x012C0005. Only 16
  // bits of the position fit, so 70000 arrives as 4464; the control's own field has the full
  // value.
  const uintptr_t wparam = code | (static_cast<uintptr_t>(static_cast<uint16_t>(control->position)) << 16);
  Send(vertical ? kQvWmVScroll : kQvWmHScroll, wparam, reinterpret_cast<intptr_t>(control));
}

// Edits, combo boxes and list views always report focus; list boxes and buttons only when their
// style asks for it.
void QvDlgWindow::FocusNotify(QvDlgControl* control, bool gained) {
  switch (control->kind) {
    case kQvDlgEdit:
      Command(control, control->id, gained ? kQvEnSetFocus : kQvEnKillFocus);
      break;
    case kQvDlgComboBox:
      Command(control, control->id, gained ? kQvCbnSetFocus : kQvCbnKillFocus);
      break;
    case kQvDlgListBox:
      if (control->style & kQvLbsNotify)
        Command(control, control->id, gained ? kQvLbnSetFocus : kQvLbnKillFocus);
      break;
    case kQvDlgListView:
      Notify(control, gained ? kQvNmSetFocus : kQvNmKillFocus);
      break;
    case kQvDlgPushButton:
    case kQvDlgCheckBox:
    case kQvDlgRadioButton:
      if (control->style & kQvBsNotify)
        Command(control, control->id, gained ? kQvBnSetFocus : kQvBnKillFocus);
      break;
    default:
      break;
  }
}

void QvDlgWindow::SetFocus(QvDlgControl* control) {
  if (control == focus_ || destroyed_) return;
  QvDlgControl* old = focus_;
  // Changed before any notification, so a procedure that asks during the kill message sees the new
  // focus.
  focus_ = control;
  if (old) {
    if (old->dropped) CloseDropList(old);
    Redraw(old);
    FocusNotify(old, false);
  }
  // The kill message may have moved the focus again; that inner call has then notified its own
  // control, and this one must not claim the focus.
  if (control && focus_ == control) {
    Redraw(control);
    FocusNotify(control, true);
  }
  // A push button with the focus shows as the default one.
  RedrawAll();
}

void QvDlgWindow::SetText(QvDlgControl* control, const char* utf8) {
  const std::string text = utf8 ? utf8 : "";
  if (!control) {
    caption_ = text;
    if (GetWindow()) ZqSetWindowTitle(GetWindow(), caption_.c_str());
    return;
  }
  control->text = text;
  if (control->kind == kQvDlgEdit || control->kind == kQvDlgComboBox) {
    // The old offsets may lie beyond a shorter text: a caret at 10 goes to 3 for "abc".
    control->caret = control->selectionAnchor = control->text.size();
  }
  Redraw(control);
  // Sent even when the text is the same as before, so a change handler that sets this edit again
  // needs its own stop.
  if (control->kind == kQvDlgEdit) Command(control, control->id, kQvEnChange);
}

void QvDlgWindow::Enable(QvDlgControl* control, bool enabled) {
  if (!control || control->enabled == enabled) return;
  // Set before the focus moves, so code run by the focus messages sees the new state.
  control->enabled = enabled;
  if (!enabled && focus_ == control) SetFocus(NextTabStop(control, false));
  Redraw(control);
}

void QvDlgWindow::Show(QvDlgControl* control, bool visible) {
  if (!control || control->visible == visible) return;
  control->visible = visible;
  if (!visible && focus_ == control) SetFocus(NextTabStop(control, false));
  RedrawAll();
}

void QvDlgWindow::SetRowSelected(QvDlgControl* control, int32_t row, bool selected) {
  if (!control || row < 0 || row >= static_cast<int32_t>(control->rows.size())) return;
  QvDlgListRow& r = control->rows[static_cast<size_t>(row)];
  // An unchanged row is not reported, which also ends the loop when a handler sets the same
  // selection again.
  if (r.selected == selected) return;
  r.selected = selected;
  Redraw(control);
  ListViewChanged(control, row, selected ? 0 : kQvLvisSelected, selected ? kQvLvisSelected : 0);
}

void QvDlgWindow::SetDefaultId(int32_t id) {
  defaultId_ = id;
  RedrawAll();
}

void QvDlgWindow::Redraw(const QvDlgControl* control) {
  if (!port_ || !control || destroyed_) return;
  ZqRect r = control->rect;
  // Covers the list's area even when it is closed, so that closing it wipes it from the screen.
  if (control->kind == kQvDlgComboBox) r.bottom += control->dropHeight;
  // Focus and default borders reach a little outside some controls.
  r.Inset(-2, -2);
  port_->InvalidateRect(&r);
}

void QvDlgWindow::RedrawAll() {
  if (port_ && !destroyed_) port_->InvalidateRect(nullptr);
}

void QvDlgWindow::ShowWindow(bool visible) {
  // Remembered apart from the native window: Open checks it, so a dialog hidden during its
  // initialisation is not mapped afterwards.
  hidden_ = !visible;
  ShowNative(visible);
}

bool QvDlgWindow::IsWindowVisible() const {
  return port_ && !hidden_ && !destroyed_;
}

void QvDlgWindow::SetTimer(uint32_t id, uint32_t periodMs) {
  if (!port_ || destroyed_) return;
  port_->SetTimer(id, periodMs, TimerFired, this);
}

void QvDlgWindow::KillTimer(uint32_t id) {
  if (port_) port_->KillTimer(id);
}

// Only records the result and hides; the dialog stays on gOpen until Destroy. A second End
// replaces the result.
void QvDlgWindow::End(intptr_t result) {
  if (destroyed_) return;
  result_ = result;
  ended_ = true;
  ShowWindow(false);
}

void QvDlgWindow::Destroy() {
  if (destroyed_) return;
  // Set first, so a Destroy called from the procedure's own kQvWmDestroy returns at once.
  destroyed_ = true;
  ShowNative(false);
  if (port_) port_->SetEnabled(false);
  // The controls and the port still exist here, so the procedure can read final values from them.
  Send(kQvWmDestroy, 0, 0);
  for (const auto& c : controls_) {
    if (c->filter) c->filter(c.get(), kQvDlgFilterGone, ZqPoint(), 0, c->filterData);
  }
  // Left on the list until now, so the dialog could be found by its window during kQvWmDestroy.
  gOpen.erase(std::remove(gOpen.begin(), gOpen.end(), this), gOpen.end());
  // Not deleted here, since the caller may be this dialog's own procedure.
  gDestroyed.push_back(this);
}

// Clearing view_ keeps the destructor from calling Disconnect on a widget that no longer exists.
void QvDlgWindow::WindowGone() {
  // The port is giving up its root and the view with it.
  view_ = nullptr;
  Destroy();
}

// Does not end the dialog itself: a nonzero answer stops here, and otherwise the procedure gets
// the Cancel command even if there is no such button. The caller must hold a counted call, because
// destroyed_ is read after Send.
void QvDlgWindow::CloseRequested() {
  if (destroyed_) return;
  // A procedure that leaves the close request alone gets Cancel, as the
  // system's default dialog handling gives.
  if (Send(kQvWmClose, 0, 0) == 0 && !destroyed_) Command(GetControl(kQvIdCancel), kQvIdCancel, kQvBnClicked);
}
