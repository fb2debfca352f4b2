// The popup menu's construction, settings, placement, and opening and
// closing on the root's layer, with its submenus.
#include "gui/widgets/zq_popup_menu_widget.h"

#include <algorithm>
#include <memory>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_scroll_container_widget.h"

namespace {

constexpr uint32_t kMenuFlags = kZqFlagTimerTicks | kZqFlagFocusable | kZqFlagTakesWheel | kZqFlagOtherGestures;
constexpr uint8_t kLayerFlags = kZqUILayerPopOnPress | kZqUILayerAutoClose | kZqUILayerRestoreFocus;
constexpr ZqNotifyCode kMenuCancelled = ZqFourCC("!mc_");

ZqColor Opaque(ZqColor c) {
  c.a = 255;
  return c;
}

}  // namespace

ZqPopupMenuWidget::ZqPopupMenuWidget(int32_t id, int32_t width, int32_t maxHeight, int32_t itemHeight,
                                     int32_t minVisibleItems, const ZqFont& font, int32_t textSize,
                                     ZqColor textColor, ZqColor backColor, ZqColor hiliteTextColor,
                                     ZqColor hiliteBackColor)
    : ZqPanelWidget(id, ZqRect(0, 0, std::max(width, 1), std::max(itemHeight, 1)), Opaque(backColor)),
      width_(width),
      maxHeight_(maxHeight),
      itemHeight_(std::max(itemHeight, 1)),
      minVisibleItems_(minVisibleItems),
      textColor_(textColor),
      hiliteTextColor_(hiliteTextColor),
      hiliteBackColor_(hiliteBackColor),
      textItem_(this, "", font, textSize, textColor, kZqTextLeft | kZqTextMiddle) {
  borderColor_ = textColor;
  Init();
  MakeScrollable(ZqPoint(0, 0), 0);
  SetHScrollBarMode(ZqScrollContainerWidget::kBarNone, false);
  SetVScrollBarMode(ZqScrollContainerWidget::kBarAutoHide, false);
  SetVScrollStep(itemHeight_, 0, ZqScrollContainerWidget::kSnapElement, false);
  SetVisible(false, false);
}

ZqPopupMenuWidget::ZqPopupMenuWidget(ZqPopupMenuWidget* parent)
    : ZqPanelWidget(0, ZqRect(0, 0, 1, 1), ZqColor(0, 0, 0, 0)),
      textItem_(this, "", parent->textItem_.GetFont(), parent->textItem_.GetTextSize(), parent->textColor_,
                kZqTextLeft | kZqTextMiddle) {
  const ZqFill& fill = parent->GetFill();
  fill_ = ZqFill(fill.kind == kZqFillSolid ? fill.colors[0] : ZqColor(0, 0, 0, 0));
  width_ = parent->width_;
  maxHeight_ = parent->maxHeight_;
  itemHeight_ = parent->itemHeight_;
  minVisibleItems_ = parent->minVisibleItems_;
  textColor_ = parent->textColor_;
  hiliteTextColor_ = parent->hiliteTextColor_;
  hiliteBackColor_ = parent->hiliteBackColor_;
  textItem_.CopyFrom(parent->textItem_, this);
  checkColumnWidth_ = parent->checkColumnWidth_;
  submenuColumnWidth_ = parent->submenuColumnWidth_;
  collapseColumns_ = parent->collapseColumns_;
  iconColumnWidth_ = parent->iconColumnWidth_;
  iconRect_ = parent->iconRect_;
  Retain(defaultIcon_, parent->defaultIcon_);
  Retain(checkImage_, parent->checkImage_);
  Retain(submenuImage_, parent->submenuImage_);
  itemDrawer_ = parent->itemDrawer_;
  root_ = parent->root_;
  parentMenu_ = parent;
  borderColor_ = textColor_;
  Init();
  SetVisible(false, false);
}

void ZqPopupMenuWidget::Init() {
  disabledColor = ZqColor(128, 128, 128, 64);
  textItem_.SetOffsets(2, 0);
  textItem_.SetDisabledOpacity(0.33f);
  SetFlags(kMenuFlags, true, false);
  SetRange(-1, -1, false);
  SetValue(-1, kZqNotifyProgramValueChange, false);
}

ZqPopupMenuWidget::~ZqPopupMenuWidget() {
  // The container is a node of its own: a menu going away takes it along
  // (out of a layer it hangs in, if open).
  if (GetScrollContainer()) MakeUnscrollable();
  for (int32_t i = 0; i < items_.Count(); ++i) DeleteItem(items_[i]);
  items_.Clear();
  for (ZqImage* image : {defaultIcon_, checkImage_, submenuImage_}) {
    if (image) image->Release();
  }
}

void ZqPopupMenuWidget::Retain(ZqImage*& held, ZqImage* image) {
  if (image) image->AddRef();
  if (held) held->Release();
  held = image;
}

ZqWidget* ZqPopupMenuWidget::Clone(bool deep) const {
  auto* copy = new ZqPopupMenuWidget(0, width_, maxHeight_, itemHeight_, minVisibleItems_, textItem_.GetFont(),
                                     textItem_.GetTextSize(), textColor_, GetFillColor(), hiliteTextColor_,
                                     hiliteBackColor_);
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqPopupMenuWidget::CopyFrom(const ZqWidget* source, bool) {
  const auto* menu = dynamic_cast<const ZqPopupMenuWidget*>(source);
  if (!menu || menu == this || isOpen_) return;
  // The widget part: looks and scrolling, never the items (they are not
  // children) nor the tree this menu hangs in.
  ZqPanelWidget::CopyFrom(source, false);
  SetVisible(false, false);
  width_ = menu->width_;
  maxHeight_ = menu->maxHeight_;
  itemHeight_ = menu->itemHeight_;
  minVisibleItems_ = menu->minVisibleItems_;
  textColor_ = menu->textColor_;
  hiliteTextColor_ = menu->hiliteTextColor_;
  hiliteBackColor_ = menu->hiliteBackColor_;
  textItem_.CopyFrom(menu->textItem_, this);
  checkColumnWidth_ = menu->checkColumnWidth_;
  submenuColumnWidth_ = menu->submenuColumnWidth_;
  collapseColumns_ = menu->collapseColumns_;
  iconColumnWidth_ = menu->iconColumnWidth_;
  iconRect_ = menu->iconRect_;
  Retain(defaultIcon_, menu->defaultIcon_);
  Retain(checkImage_, menu->checkImage_);
  Retain(submenuImage_, menu->submenuImage_);
  itemDrawer_ = menu->itemDrawer_;
  submenuPlacement_ = menu->submenuPlacement_;
  layerAlpha_ = menu->layerAlpha_;
  layerColor_ = menu->layerColor_;
  showTransition_ = menu->showTransition_;
  submenuTransition_ = menu->submenuTransition_;
  ApplyRange();
}

ZqWidgetType ZqPopupMenuWidget::GetType() const { return kZqTypePopupMenu; }

void ZqPopupMenuWidget::ReloadImages() {
  ZqImageDB* db = ZqImageDB::Instance();
  for (ZqImage** image : {&defaultIcon_, &checkImage_, &submenuImage_}) {
    if (*image) db->RefreshImage(*image);
  }
  for (int32_t i = 0; i < items_.Count(); ++i) {
    if (items_[i]->icon) db->RefreshImage(items_[i]->icon);
    if (items_[i]->submenu) items_[i]->submenu->ReloadImages();
  }
  ZqPanelWidget::ReloadImages();
}

// ---- Appearance ----

bool ZqPopupMenuWidget::SetWidth(int32_t width) {
  width_ = width;
  return true;
}

bool ZqPopupMenuWidget::SetMaxHeight(int32_t height) {
  if (isOpen_) return false;
  maxHeight_ = height;
  return true;
}

bool ZqPopupMenuWidget::SetMinVisibleItems(int32_t count) {
  if (isOpen_) return false;
  minVisibleItems_ = count;
  return true;
}

bool ZqPopupMenuWidget::SetItemHeight(int32_t height) {
  if (isOpen_ || height < 1) return false;
  itemHeight_ = height;
  SetVScrollStep(height, 0, ZqScrollContainerWidget::kSnapElement, false);
  return true;
}

void ZqPopupMenuWidget::SetTextColor(ZqColor color) { textColor_ = color; }

void ZqPopupMenuWidget::SetHiliteColors(ZqColor text, ZqColor back) {
  hiliteTextColor_ = text;
  hiliteBackColor_ = back;
}

void ZqPopupMenuWidget::SetFont(const ZqFont& font, int32_t size) {
  textItem_.SetFont(font, false);
  textItem_.SetTextSize(size, false);
}

void ZqPopupMenuWidget::SetTextAlignment(uint8_t alignment) {
  const uint8_t horizontal = alignment & kZqTextHorizontalMask;
  textItem_.SetAlignment(horizontal | kZqTextMiddle, false);
  textItem_.SetOffsets(horizontal == kZqTextCenter ? 0 : horizontal == kZqTextRight ? -2 : 2, 0);
}

void ZqPopupMenuWidget::SetDisabledTextOpacity(float opacity) { textItem_.SetDisabledOpacity(opacity); }

void ZqPopupMenuWidget::SetMargins(int32_t checkColumn, int32_t submenuColumn, bool collapse) {
  checkColumnWidth_ = checkColumn;
  submenuColumnWidth_ = submenuColumn;
  collapseColumns_ = collapse ? 1 : 0;
}

void ZqPopupMenuWidget::SetIcon(int32_t iconColumnWidth, const ZqRect& iconRect, ZqImage* defaultIcon) {
  iconColumnWidth_ = iconColumnWidth;
  iconRect_ = iconRect;
  Retain(defaultIcon_, defaultIcon);
}

void ZqPopupMenuWidget::SetCheckImage(ZqImage* image) { Retain(checkImage_, image); }

void ZqPopupMenuWidget::SetSubmenuImage(ZqImage* image) { Retain(submenuImage_, image); }

void ZqPopupMenuWidget::SetTransitions(const ZqMenuTransition& show, const ZqMenuTransition& submenu) {
  showTransition_ = show;
  submenuTransition_ = submenu;
}

void ZqPopupMenuWidget::SetLayerLook(uint8_t alpha, ZqColor color) {
  layerAlpha_ = alpha;
  layerColor_ = color;
}

bool ZqPopupMenuWidget::UpdateWidth() {
  if (isOpen_) return false;
  std::unique_ptr<ZqMemoryDrawContextCairo> context = ZqMemoryDrawContextCairo::Create(ZqPoint(1, 1));
  if (!context) return false;
  context->SetFont(textItem_.GetFont(), textItem_.GetTextSize());
  int32_t widest = 0;
  for (int32_t i = 0; i < items_.Count(); ++i) widest = std::max(widest, context->MeasureText(items_[i]->text, -1));
  const ZqScrollWidget* bar = GetVScrollBar();
  const int32_t barWidth = bar ? bar->GetBounds().Width() : 0;
  width_ = std::max(10, widest + iconColumnWidth_ + submenuColumnWidth_ + checkColumnWidth_ + barWidth + 3);
  return true;
}

// ---- Showing ----

bool ZqPopupMenuWidget::PopupInRoot(ZqRootWidget* root, INotifyReceiver* listener, ZqPoint point,
                                    int32_t placement, int32_t flipOffsetY, int32_t preselectedId) {
  if (!root || isOpen_ || parentMenu_ || items_.IsEmpty()) return false;
  chosenId_ = -1;
  preselectedId_ = -1;
  SetListener(listener);
  root_ = root;
  MarkSubmenusForRestyle();
  root->OpenModalLayer(kLayerFlags, layerAlpha_, layerColor_);
  Popup(point, placement, 0, flipOffsetY, true, true, preselectedId);
  return true;
}

void ZqPopupMenuWidget::MarkSubmenusForRestyle() {
  needsRestyle_ = 1;
  for (int32_t i = 0; i < items_.Count(); ++i) {
    if (items_[i]->submenu) items_[i]->submenu->MarkSubmenusForRestyle();
  }
}

void ZqPopupMenuWidget::Popup(ZqPoint point, int32_t placement, int32_t flipOffsetX, int32_t flipOffsetY,
                              bool flipH, bool flipV, int32_t preselectedId) {
  lastMousePoint_ = ZqPoint(-1, -1);
  hoverIndex_ = -1;
  pressedInside_ = 0;
  hoverPending_ = 0;
  if (placement == 4 || placement == 5) flipV = false;
  if (preselectedId != -1) preselectedId_ = preselectedId;
  hasSubmenus_ = 0;
  hasChecks_ = 0;
  for (int32_t i = 0; i < items_.Count(); ++i) {
    if (items_[i]->submenu) hasSubmenus_ = 1;
    if (items_[i]->flags & kItemChecked) hasChecks_ = 1;
  }
  isOpen_ = 1;
  if (!root_) return;

  const ZqRect screen = root_->GetOuterWidget()->GetBounds();
  const int32_t B = HasBorder() ? GetBorderWidth() : 0;
  const int32_t H = itemHeight_;
  const int32_t count = items_.Count();
  int32_t D = 2 * B + count * H;
  if (maxHeight_ > 0) D = 2 * B + std::min(count * H, maxHeight_ - maxHeight_ % H);
  const int32_t x = point.x;
  const int32_t y = point.y;
  const int32_t above = y - screen.top;
  const int32_t below = screen.bottom - y;
  const int32_t T = screen.top + above % H;
  const int32_t L = y + below - below % H;
  const int32_t W = width_;
  const int32_t downH = y + D < L ? D : below - below % H;
  const int32_t upH = y - D > T ? D : above - above % H;
  ZqRect r;
  switch (placement) {
    case 1:
      r = ZqRect(x, y - upH, x + W, y);
      break;
    case 2:
      r = ZqRect(x - W, y, x, y + downH);
      break;
    case 3:
      r = ZqRect(x - W, y - upH, x, y);
      break;
    case 4:
      r = ZqRect(x, T, x + W, std::min(T + D, L));
      break;
    case 5:
      r = ZqRect(x - W, T, x, std::min(T + D, L));
      break;
    default:
      placement = 0;
      r = ZqRect(x, y, x + W, y + downH);
      break;
  }
  SetBounds(r, false);
  ZqPoint size(W, count * H);
  SetContentSize(size, false);

  const bool rightOut = (placement == 0 || placement == 1 || placement == 4) && r.right > screen.right;
  const bool leftOut = (placement == 2 || placement == 3 || placement == 5) && r.left < screen.left;
  if (flipH && (rightOut || leftOut)) {
    static constexpr int32_t kFlipH[] = {2, 3, 0, 1, 5, 4};
    Popup(ZqPoint(x + flipOffsetX, y), kFlipH[placement], 0, flipOffsetY, false, flipV, preselectedId_);
    return;
  }
  const int32_t rows = r.Height() / H;
  bool scroll = false;
  if (rows < count && rows < minVisibleItems_ && flipV) {
    const int32_t flipped = placement == 1 ? 0 : placement == 2 ? 3 : placement == 3 ? 2 : 1;
    Popup(ZqPoint(x, y + flipOffsetY), flipped, flipOffsetX, 0, flipH, false, preselectedId_);
    return;
  }
  if (rows < count) {
    scroll = true;
  } else if (placement == 4 || placement == 5) {
    int32_t row = IndexOfId(preselectedId_);
    if (row < 0) row = count / 2;
    const int32_t height = r.Height();
    r.top = y - row * H;
    r.bottom = r.top + height;
    if (r.top < T) {
      const int32_t move = (T - r.top) / H * H;
      r.Offset(0, move);
    } else if (r.bottom > L) {
      const int32_t move = (r.bottom - L) / H * H;
      r.Offset(0, -move);
    }
  }
  SetBounds(r, false);
  SetFlags(kZqFlagTimerTicks, true, false);
  if (scroll) {
    int32_t row = std::max(0, IndexOfId(preselectedId_));
    if (placement == 4 || placement == 5) row -= std::max(0, (y - r.top) / H);
    SetVStepIndex(std::max(0, row), 0);
  }
  hiliteIndex_ = IndexOfId(preselectedId_);
  SetVisible(true, false);

  ZqMenuTransition t = parentMenu_ ? submenuTransition_ : showTransition_;
  uint8_t f = t.flags;
  const uint8_t fade = f & 0x10;
  const bool left = f & 0x1;
  const bool top = f & 0x4;
  switch (placement) {
    case 0:
      f = static_cast<uint8_t>((left ? 0x1 : 0) | (top ? 0x4 : 0));
      break;
    case 1:
      f = static_cast<uint8_t>((left ? 0x1 : 0) | (top ? 0x8 : 0));
      break;
    case 2:
      f = static_cast<uint8_t>((left ? 0x2 : 0) | (top ? 0x4 : 0));
      break;
    case 3:
      f = static_cast<uint8_t>((left ? 0x2 : 0) | (top ? 0x8 : 0));
      break;
    case 4:
      f = static_cast<uint8_t>(left ? 0x1 : 0);
      break;
    default:
      f = static_cast<uint8_t>(left ? 0x2 : 0);
      break;
  }
  ZqLayerTransition layerTransition;
  layerTransition.easingCurve = t.easingCurve;
  layerTransition.flags = static_cast<uint8_t>(f | fade | (t.flags & 0x20));
  layerTransition.duration = t.duration;
  layerTransition.startPoint = t.startPoint;
  layerTransition.startRect = t.startRect;
  if (ZqUILayerRootWidget* layer = root_->GetTopLayer()) layer->PresentWidget(this, layerTransition);
  if (HasFlags(kZqFlagFocusable)) SetFocus(true, false);
}

void ZqPopupMenuWidget::Close(bool chosen) {
  if (parentMenu_ || !root_) return;
  closingByChoice_ = chosen ? 1 : 0;
  root_->PopLayer();
  closingByChoice_ = 0;
}

ZqPopupMenuWidget* ZqPopupMenuWidget::TopMenu() {
  ZqPopupMenuWidget* menu = this;
  while (menu->parentMenu_) menu = menu->parentMenu_;
  return menu;
}

void ZqPopupMenuWidget::ChooseItem() {
  const MENUITEM* item = GetItem(hiliteIndex_);
  ZqPopupMenuWidget* top = TopMenu();
  top->chosenId_ = item ? item->id : -1;
  top->Close(true);
}

void ZqPopupMenuWidget::OnLayerRemoved() {
  if (parentMenu_) return;
  const bool chosen = closingByChoice_ != 0;
  CloseSubmenu();
  root_ = nullptr;
  SendNotification(chosen ? kZqNotifyButtonPressed : kMenuCancelled, nullptr);
}

void ZqPopupMenuWidget::OpenSubmenu(int32_t index, bool byKeyboard) {
  hoverPending_ = 0;
  MENUITEM* item = GetItem(index);
  if (!item || !item->submenu || openSubmenu_ == item->submenu) return;
  if (openSubmenu_) openSubmenu_->CloseSubmenu();
  ZqPopupMenuWidget* sub = item->submenu;
  if (sub->needsRestyle_) {
    sub->CopyFrom(this, false);
    sub->parentMenu_ = this;
    sub->needsRestyle_ = 0;
  }
  sub->root_ = root_;
  const ZqRect content = GetContentRect();
  const ZqPoint origin = GetOuterWidget()->GetOuterOriginInRoot();
  const int32_t firstStep = GetVStepIndex();
  const ZqPoint point(origin.x + content.right, origin.y + content.top + (index - firstStep) * itemHeight_);
  int32_t preselect = preselectedId_;
  if (preselect == -1 && byKeyboard) {
    const int32_t first = sub->FirstEnabled(0, 1);
    if (first >= 0) preselect = sub->items_[first]->id;
  }
  openSubmenu_ = sub;
  sub->Popup(point, submenuPlacement_, -content.Width(), itemHeight_, true, true, preselect);
}

void ZqPopupMenuWidget::CloseSubmenu() {
  hoverPending_ = 0;
  SetFlags(kZqFlagTimerTicks, false, false);
  if (openSubmenu_) openSubmenu_->CloseSubmenu();
  openSubmenu_ = nullptr;
  const bool focused = HasFocus();
  if (focused) SetFocus(false, false);
  SetVisible(false, false);
  if (GetParent()) GetOuterWidget()->RemoveFromParent();
  if (parentMenu_) {
    if (parentMenu_->openSubmenu_ == this) parentMenu_->openSubmenu_ = nullptr;
    if (parentMenu_->HasFlags(kZqFlagFocusable) && parentMenu_->isOpen_) parentMenu_->SetFocus(true, false);
  }
  isOpen_ = 0;
}

int32_t ZqPopupMenuWidget::FirstEnabled(int32_t from, int32_t step) const {
  for (int32_t i = from; i >= 0 && i < items_.Count(); i += step) {
    if (!(items_[i]->flags & kItemDisabled)) return i;
  }
  return -1;
}

ZqRect ZqPopupMenuWidget::GetItemRect(int32_t index) const {
  if (!GetItem(index)) return ZqRect();
  return ZqRect(0, index * itemHeight_, GetBounds().Width(), (index + 1) * itemHeight_);
}

void ZqPopupMenuWidget::InvalidateItem(int32_t index) {
  const ZqRect r = GetItemRect(index);
  if (r.IsEmpty() || ZqToolkitOptionSet(kZqOptionImmediateDrawing)) {
    Invalidate();
  } else {
    InvalidateRect(&r);
  }
}

void ZqPopupMenuWidget::ScrollItemIntoView(int32_t index) {
  if (!GetItem(index)) return;
  const ZqRect view = GetViewportRect();
  const int32_t H = itemHeight_;
  const int32_t first = view.top / H;
  // Whole rows of the view from the first: counted from its top, or a
  // scrolled view would count the rows above it as shown.
  const int32_t shown = view.bottom - view.top;
  const int32_t last = first + (shown - shown % H) / H - 1;
  if (index < first) {
    ScrollVBySteps(index - first, 0);
  } else if (index > last) {
    ScrollVBySteps(index - last, 0);
  }
}
