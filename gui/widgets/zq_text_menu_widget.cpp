#include "gui/widgets/zq_text_menu_widget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_draw_arrow.h"
#include "gui/widgets/zq_side_up_down.h"
#include "gui/widgets/zq_up_down_widget.h"

namespace {

constexpr ZqNotifyCode kMenuCancelled = ZqFourCC("!mc_");
constexpr int32_t kUpId = static_cast<int32_t>(ZqFourCC("!upb"));
constexpr int32_t kDownId = static_cast<int32_t>(ZqFourCC("!dnb"));

}  // namespace

ZqTextMenuWidget::ZqTextMenuWidget(int32_t id, const ZqRect& rect, const ZqFont& font, int32_t textSize,
                                   ZqColor textColor, ZqColor fillColor)
    : ZqTextWidget(id, rect, font, textSize, textColor, fillColor),
      menu_(1, rect.Width(), -1, textSize + 8, 3, font, textSize, textColor, fillColor, fillColor, textColor) {
  upDown_ = ZqAddSideUpDown(
      this, new ZqUpDownWidget(kZqSideUpDownId, ZqRect(), ZqColor(), ZqColor(), textColor, ZqColor(), textColor));
  UpdateLayout();
  upDown_->SetVisible(false, false);
  SetRange(INT32_MIN, INT32_MAX, false);
  InvalidateValue();
  SetValue(GetValue(), kZqNotifyProgramValueChange, true);
  SetFlags(kZqFlagFocusable | kZqFlagTakesWheel | kZqFlagPressGestures, true, false);
  SetForegroundColor(textColor, true);
}

ZqTextMenuWidget::~ZqTextMenuWidget() {
  // An open menu's layer must not outlive the widget that listens to it.
  if (menu_.IsOpen()) menu_.Close(false);
  menu_.SetListener(nullptr);
  if (chevronImage_) chevronImage_->Release();
}

ZqWidget* ZqTextMenuWidget::Clone(bool deep) const {
  auto* copy = new ZqTextMenuWidget(0, GetBounds(), ZqFont(), 0, ZqColor(), ZqColor());
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqTextMenuWidget::CopyFrom(const ZqWidget* source, bool deep) {
  // The base copy deletes the children, the up-down with them; it comes
  // back as a clone of the source's own.
  ZqTextWidget::CopyFrom(source, false);
  const auto* other = dynamic_cast<const ZqTextMenuWidget*>(source);
  upDown_ = ZqAddSideUpDown(this, other ? static_cast<ZqUpDownWidget*>(other->upDown_->Clone(deep))
                                        : new ZqUpDownWidget(ZqRect(), ZqColor()));
  if (!other) {
    upDown_->SetVisible(false, false);
    UpdateLayout();
    return;
  }
  menu_.CopyFrom(&other->menu_, false);
  menu_.RemoveAllItems();
  for (int32_t i = 0; i < other->menu_.GetItemCount(); ++i) {
    const ZqPopupMenuWidget::MENUITEM* item = other->menu_.GetItem(i);
    menu_.InsertItem(i, item->text, item->icon, item->iconFrame, item->id,
                     item->flags & ~ZqPopupMenuWidget::kItemSubmenu);
  }
  chevronMargin_ = other->chevronMargin_;
  chevronSize_ = other->chevronSize_;
  SetChevronImage(other->chevronImage_);
  naturalDirection_ = other->naturalDirection_;
  buttonsOnLeft_ = other->buttonsOnLeft_;
  UpdateLayout();
}

ZqWidgetType ZqTextMenuWidget::GetType() const { return kZqTypeTextMenu; }

void ZqTextMenuWidget::SetBorderColor(ZqColor color, bool redraw) {
  const bool had = HasBorder();
  ZqTextWidget::SetBorderColor(color, false);
  if (HasBorder() != had) UpdateLayout();
  if (redraw) Invalidate();
}

bool ZqTextMenuWidget::CanScroll(ZqPoint, uint32_t) const { return false; }

void ZqTextMenuWidget::ReloadImages() {
  if (chevronImage_) ZqImageDB::Instance()->RefreshImage(chevronImage_);
  menu_.ReloadImages();
  ZqTextWidget::ReloadImages();
}

void ZqTextMenuWidget::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  if (value != GetValue() || IsValueDirty()) {
    if (ZqPopupMenuWidget::MENUITEM* old = menu_.FindItemById(GetValue())) {
      old->flags &= ~ZqPopupMenuWidget::kItemChecked;
    }
    ZqPopupMenuWidget::MENUITEM* item = menu_.FindItemById(value);
    if (item) item->flags |= ZqPopupMenuWidget::kItemChecked;
    ZqTextWidget::SetText(item ? item->text : "", false);
    // Without the item nothing is selected, so that a step starts at an end.
    if (!menu_.SelectById(value)) menu_.SetValue(-1, 0, false);
  }
  ZqTextWidget::SetValue(value, code, redraw);
}

ZqRect ZqTextMenuWidget::BesideUpDown() const {
  return ZqBesideSideUpDown(GetContentRect(), upDown_, buttonsOnLeft_ != 0);
}

void ZqTextMenuWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  ZqTextWidget::Draw(context, clip);
  const ZqRect content = GetContentRect();
  const bool enabled = IsEffectivelyEnabled();
  if (chevronMargin_ > 0) {
    const int32_t x = BesideUpDown().right;
    const int32_t middle = (content.top + content.bottom) / 2;
    if (chevronImage_) {
      const ZqPoint frame = chevronImage_->FrameSize();
      context.DrawImageAt(chevronImage_, ZqPoint(x - frame.x / 2 - chevronMargin_, middle - frame.y / 2), 0,
                          enabled ? 1.0f : text_.GetDisabledOpacity());
    } else if (chevronSize_ != 0) {
      const int32_t size = chevronSize_ == -1 ? std::max(4, GetBounds().Height() / 7 + 1) : chevronSize_;
      ZqDrawArrow(context, ZqPoint(x - chevronMargin_, middle), kZqArrowDown, size, text_.DrawColor(enabled));
    }
  }
  if (HasFocus() || menuOpen_) context.DrawRect(content, foregroundColor_, 0);
}

void ZqTextMenuWidget::OnPressBegin(const ZqGesture&) {
  if (!menuOpen_) {
    OpenMenu();
  } else if (ZqRootWidget* root = GetRoot()) {
    root->PopLayer();
  }
}

void ZqTextMenuWidget::OnMouseDown(ZqPoint, int32_t button, uint8_t modifiers) {
  if (button != kZqButtonLeft || (modifiers != 0 && HasFlags(kZqFlagIgnoresModifiedClicks))) return;
  if (HasFlags(kZqFlagFocusable) && !HasFocus()) SetFocus(true, true);
  OpenMenu();
}

void ZqTextMenuWidget::OnMouseWheel(ZqPoint, int32_t delta, uint8_t) {
  if (delta != 0) Step(delta < 0);
}

void ZqTextMenuWidget::OnKeyDown(ZqKeyCode key, uint8_t, bool) {
  switch (key) {
    case kZqKeyMinus:
    case kZqKeyPageUp:
    case kZqKeyUp:
    case kZqKeyLeft:
      Step(false);
      break;
    case kZqKeyEquals:
    case kZqKeyPageDown:
    case kZqKeyDown:
    case kZqKeyRight:
      Step(true);
      break;
    case kZqKeyEnter:
      OpenMenu();
      break;
    default:
      break;
  }
}

void ZqTextMenuWidget::Notify(ZqNotifyCode code, ZqWidget* sender, void* data) {
  if (sender == upDown_ && (code == kZqNotifyUserValueChange || code == kZqNotifyProgramValueChange ||
                            code == kZqNotifyValueChangeBegin || code == kZqNotifyValueChangeEnd)) {
    return;
  }
  if ((code == kZqNotifyButtonPressed || code == kZqNotifyButtonRepeated) && sender &&
      (sender->GetId() == kUpId || sender->GetId() == kDownId)) {
    if (Step(sender->GetId() == kDownId)) return;
  }
  ZqTextWidget::Notify(code, sender, data);
}

ZqRect ZqTextMenuWidget::GetTextRect() const {
  ZqRect rect = BesideUpDown();
  const int32_t chevron = chevronImage_ ? chevronImage_->Size().x : chevronSize_;
  rect.right -= chevron + chevronMargin_ + 2;
  rect.Set(rect.left, rect.top, rect.right, rect.bottom);
  return rect;
}

int32_t ZqTextMenuWidget::GetMenuWidth(uint8_t* leftAligned) {
  if (leftAligned) *leftAligned = 1;
  return GetBounds().Width();
}

void ZqTextMenuWidget::OnNotify(ZqNotifyCode code, ZqWidget* sender, void*, void*) {
  if (sender != &menu_) return;
  if (code == kZqNotifyButtonPressed) {
    const int32_t id = menu_.GetChosenId();
    SetValue(menu_.FindItemById(id) ? id : -1, kZqNotifyUserValueChange, false);
    menuOpen_ = 0;
    Invalidate();
  } else if (code == kMenuCancelled) {
    menuOpen_ = 0;
    Invalidate();
  }
}

bool ZqTextMenuWidget::OpenMenu() {
  ZqRootWidget* root = GetRoot();
  if (menu_.GetItemCount() == 0 || !root) return false;
  const bool wasOpen = menuOpen_ != 0;
  menuOpen_ = 1;
  uint8_t leftAligned = 1;
  const int32_t width = GetMenuWidth(&leftAligned);
  const ZqRect bounds = GetBounds();
  ZqPoint anchor = GetOuterOriginInRoot();
  anchor.y += bounds.Height();
  if (!leftAligned) anchor.x += bounds.Width();
  if (!wasOpen) menu_.SetWidth(width);
  if (!menu_.PopupInRoot(root, this, anchor, leftAligned ? 0 : 2, -bounds.Height(), GetValue())) menuOpen_ = 0;
  Invalidate();
  return true;
}

void ZqTextMenuWidget::SetChevronImage(ZqImage* image) {
  if (image) image->AddRef();
  if (chevronImage_) chevronImage_->Release();
  chevronImage_ = image;
  Invalidate();
}

void ZqTextMenuWidget::SetChevron(int32_t margin, int32_t size) {
  chevronMargin_ = margin;
  chevronSize_ = size;
  Invalidate();
}

void ZqTextMenuWidget::SetButtonWidth(int32_t width) {
  upDown_->SetBounds(ZqRect(0, 0, width, GetBounds().Height()), false);
  upDown_->SetVisible(width != 0, false);
  LayoutChildren(false);
  Invalidate();
}

void ZqTextMenuWidget::SetButtonPosition(int32_t position) {
  buttonsOnLeft_ = position == 2 ? 0 : 1;
  UpdateLayout();
}

void ZqTextMenuWidget::UpdateLayout() {
  ZqPlaceSideUpDown(this, upDown_, buttonsOnLeft_ != 0);
  Invalidate();
}

bool ZqTextMenuWidget::Step(bool natural) {
  if (menuOpen_) return false;
  const bool forward = natural == (naturalDirection_ != 0);
  ZqPopupMenuWidget::MENUITEM* item = menu_.StepLeaf(forward);
  if (!item) return false;
  SetValue(item->id, kZqNotifyUserValueChange, true);
  return true;
}
