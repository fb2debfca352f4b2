/*
 * Lets the user pick an image's value from a popup menu. A left press opens the menu with this
 * widget as its listener, and OnNotify takes the outcome back: a choice goes through SetValue, a
 * cancel leaves the value alone. Keys reach the same SetValue without opening the menu, so the
 * check mark follows the value on both paths. menuOpen_ spans the time from the press to the
 * outcome.
 */
#include "gui/widgets/zq_image_menu_widget.h"

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/widgets/zq_button_codes.h"

namespace {

constexpr ZqNotifyCode kMenuCancelled = ZqFourCC("!mc_");

}  // namespace

ZqImageMenuWidget::ZqImageMenuWidget(int32_t id, const ZqRect& rect)
    : ZqImageWidget(id, rect, 1.0f, kZqImageStretched),
      menu_(1, rect.Width(), -1, 20, 3, ZqFont(), 10, ZqColor(0, 0, 0), ZqColor(255, 255, 255),
            ZqColor(255, 255, 255), ZqColor(0, 0, 0)) {
  SetFlags(kZqFlagFocusable, true, false);
}

ZqImageMenuWidget::~ZqImageMenuWidget() {
  // An open menu's layer must not outlive the widget that listens to it.
  if (menu_.IsOpen()) menu_.Close(false);
  menu_.SetListener(nullptr);
}

ZqWidget* ZqImageMenuWidget::Clone(bool deep) const {
  auto* copy = new ZqImageMenuWidget(0, GetBounds());
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqImageMenuWidget::CopyFrom(const ZqWidget* source, bool deep) {
  ZqImageWidget::CopyFrom(source, deep);
  if (const auto* other = dynamic_cast<const ZqImageMenuWidget*>(source)) menu_.CopyFrom(&other->menu_, false);
}

ZqWidgetType ZqImageMenuWidget::GetType() const { return kZqTypeImageMenu; }

void ZqImageMenuWidget::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  // The old item has to be found before the base call below, while GetValue() still gives the old
  // id. Unchecking comes first, so setting the same id again leaves its item checked; an id
  // without an item leaves none checked.
  if (ZqPopupMenuWidget::MENUITEM* old = menu_.FindItemById(GetValue())) old->flags &= ~ZqPopupMenuWidget::kItemChecked;
  if (ZqPopupMenuWidget::MENUITEM* item = menu_.FindItemById(value)) item->flags |= ZqPopupMenuWidget::kItemChecked;
  menu_.SelectById(value);
  ZqImageWidget::SetValue(value, code, redraw);
}

void ZqImageMenuWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  ZqImageWidget::Draw(context, clip);
  // The frame stays while the menu is open, even if the focus is elsewhere.
  if (HasFocus() || menuOpen_) context.DrawRect(GetSizeRect(), foregroundColor_, 0);
}

void ZqImageMenuWidget::OnMouseDown(ZqPoint, int32_t button, uint8_t modifiers) {
  if (button != kZqButtonLeft || (modifiers != 0 && HasFlags(kZqFlagIgnoresModifiedClicks))) return;
  if (HasFlags(kZqFlagFocusable)) SetFocus(true, true);
  ZqRootWidget* root = GetRoot();
  if (menu_.GetItemCount() == 0 || !root) return;
  // Set before the popup call, so that whatever runs during the call already sees the menu as
  // open; a popup that fails takes it back.
  menuOpen_ = 1;
  const ZqRect r = GetOuterWidget()->GetRectInRoot();
  if (!menu_.PopupInRoot(root, this, ZqPoint(r.left, r.bottom), 0, -r.Height(), -1)) menuOpen_ = 0;
}

void ZqImageMenuWidget::OnNotify(ZqNotifyCode code, ZqWidget* sender, void*, void*) {
  if (sender != &menu_) return;
  if (code == kZqNotifyButtonPressed) {
    if (HasFlags(kZqFlagFocusable)) SetFocus(true, false);
    const int32_t id = menu_.GetChosenId();
    // An id that no longer finds an item becomes -1. SetValue is told not to redraw, as the
    // Invalidate below covers both the new frame and the closed state.
    SetValue(menu_.FindItemById(id) ? id : -1, kZqNotifyUserValueChange, false);
    menuOpen_ = 0;
    Invalidate();
  } else if (code == kMenuCancelled) {
    menuOpen_ = 0;
    if (HasFlags(kZqFlagFocusable)) SetFocus(true, true);
  }
}

void ZqImageMenuWidget::OnKeyDown(ZqKeyCode key, uint8_t, bool) {
  // While the menu is open, a key must not change the value behind it.
  if (menuOpen_) return;
  bool forward;
  switch (key) {
    case kZqKeyMinus:
    case kZqKeyPageUp:
    case kZqKeyUp:
    case kZqKeyLeft:
      forward = false;
      break;
    case kZqKeyEquals:
    case kZqKeyPageDown:
    case kZqKeyDown:
    case kZqKeyRight:
      forward = true;
      break;
    default:
      return;
  }
  // Without a leaf to step to, the value stays and nothing is reported.
  if (ZqPopupMenuWidget::MENUITEM* leaf = menu_.StepLeaf(forward)) {
    SetValue(leaf->id, kZqNotifyUserValueChange, true);
  }
}
