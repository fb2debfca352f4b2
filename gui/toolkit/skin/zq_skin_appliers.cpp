/*
 * Copies parsed skin records onto live widgets: text, scrolling, arrow buttons and popup menus.
 * Image ids are looked up through ZqS_Image, and many numbers pass through ZqS_HeldToInt32 on
 * their way to the setters. The menu takes the longest path: ZqS_ApplyMenu sets the look, hands
 * the menu to ZqS_ApplyScrolling, which styles the bars through ZqS_ApplyScrollBarLook, and then
 * adds the items, with ZqS_AddMenuItem calling itself for submenus. The order inside these
 * functions matters where a later call reads what an earlier one set, as with the border and the
 * content size.
 */
#include "gui/toolkit/skin/zq_skin_appliers.h"

#include <algorithm>
#include <limits>

#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/skin/zq_skin_build.h"
#include "gui/widgets/zq_popup_menu_widget.h"
#include "gui/widgets/zq_scroll_button.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "gui/widgets/zq_scroll_widget.h"
#include "gui/widgets/zq_text_item.h"
#include "gui/widgets/zq_up_down_widget.h"

// The kind is tested on the fill ZqS_MakeFill returns, not on the record. Any other kind gives a
// default-constructed colour.
ZqColor ZqS_StateFillColor(const ZqSkinState& state) {
  const ZqFill fill = ZqS_MakeFill(state.fill);
  return fill.kind == kZqFillSolid || fill.kind == kZqFillGradient ? fill.colors[0] : ZqColor();
}

ZqFont ZqS_MakeFont(const ZqSkinFont& font) {
  ZqFont out;
  out.SetFaceName(font.name);
  out.family = font.family;
  out.weight = font.weight;
  out.width = font.width;
  out.italic = font.italic ? 1 : 0;
  return out;
}

ZqImage* ZqS_Image(uint32_t id) {
  return id != 0 ? ZqImageDB::Instance()->GetImage(id) : nullptr;
}

void ZqS_ApplyText(ZqTextItem& item, const ZqSkinText& text) {
  item.SetText(text.label, false);
  item.SetFont(ZqS_MakeFont(text.font), false);
  // ZqS_MakeFont leaves font.size out, so the size has to be set by a call of its own.
  item.SetTextSize(ZqS_HeldToInt32(text.font.size), false);
  item.SetAlignment(ZqS_TextAlignFlags(text.horizontal, text.vertical, text.multiline), false);
  item.SetOffsets(text.offsetX, text.offsetY);
  item.SetColor(ZqColor::FromArgb(text.color), false);
  item.SetDisabledOpacity(ZqS_OpacityClamped(text.disabledOpacity));
}

void ZqS_ApplyScrolling(ZqWidget* widget, const ZqSkinScrolling& s) {
  if (!widget || !s.enabled) return;
  // The border counts only where one is drawn, and on the container once
  // the widget is wrapped.
  const ZqWidget* outer = widget->GetOuterWidget();
  const int32_t border = outer->HasBorder() ? 2 * outer->GetBorderWidth() : 0;
  const ZqRect bounds = widget->GetBounds();
  ZqPoint size(ZqS_HeldToInt32(s.width), ZqS_HeldToInt32(s.height));
  // Each side falls back by itself. With bounds 200 wide, a border 3 wide and no width in the
  // skin, the content is 200 - 6 = 194 wide, while a stated height is still used as given.
  if (size.x == 0) size.x = bounds.Width() - border;
  if (size.y == 0) size.y = bounds.Height() - border;
  // Only a width left at 0 asks for the fit-to-width flag; a stated width passes 0, and an unset
  // height gets no flag of its own.
  widget->MakeScrollable(size, s.width == 0 ? kZqScrollFitWidth : 0);
  widget->SetHScrollBarMode(s.bars.hVisibility, false);
  widget->SetVScrollBarMode(s.bars.vVisibility, false);
  // The bars are fetched after the wrap and the mode calls, and either may be null, so each is
  // checked before it is styled.
  if (ZqScrollWidget* bar = widget->GetHScrollBar()) ZqS_ApplyScrollBarLook(bar, s.bars, true);
  if (ZqScrollWidget* bar = widget->GetVScrollBar()) ZqS_ApplyScrollBarLook(bar, s.bars, false);
  widget->SetHScrollStep(ZqS_HeldToInt32(s.hElement), ZqS_HeldToInt32(s.hPage), s.hSnap, false);
  widget->SetVScrollStep(ZqS_HeldToInt32(s.vElement), ZqS_HeldToInt32(s.vPage), s.vSnap, false);
  widget->SetScrollStretch(s.stretchH, s.stretchV);
  widget->SetScrollAnimationTime(ZqS_HeldToInt32(s.animationTime));
}

// One look record serves both bars of a widget. The horizontal flag chooses only which pair of
// images is used; sizes, colours and repeat timing are the same for both.
void ZqS_ApplyScrollBarLook(ZqScrollWidget* bar, const ZqSkinScrollBars& look, bool horizontal) {
  if (!bar) return;
  const ZqSkinArrowButtons& arrows = look.arrows;
  bar->SetThickness(ZqS_HeldToInt32(look.width), true);
  bar->SetBorderColor(ZqColor::FromArgb(look.borderColor), false);
  bar->SetBorderWidth(ZqS_HeldToInt32(look.borderThickness), false);
  bar->SetFillColor(ZqColor::FromArgb(look.bgColor), false);
  bar->SetArrowButtonSize(ZqS_HeldToInt32(arrows.size));
  // Thickness, border width and button size are set above, so the parts are laid out from the
  // skin's values.
  bar->LayoutParts(false);
  bar->SetArrowGlyphSize(arrows.chevronSize);
  if (horizontal) {
    bar->SetArrowImages(ZqS_Image(look.imageLeft), ZqS_Image(look.imageRight));
  } else {
    bar->SetArrowImages(ZqS_Image(look.imageUp), ZqS_Image(look.imageDown));
  }
  bar->SetArrowColors(ZqColor::FromArgb(arrows.bgColor), ZqColor::FromArgb(arrows.fgColor));
  bar->SetArrowActiveState(ZqS_StateFillColor(arrows.active), ZqColor::FromArgb(arrows.active.fgColor));
  bar->SetArrowHiliteState(ZqS_StateFillColor(arrows.hilite), ZqColor::FromArgb(arrows.hilite.fgColor));
  bar->SetThumbColors(ZqColor::FromArgb(look.thumbColor), ZqColor::FromArgb(look.thumbHiliteColor));
  bar->SetButtonRepeat(arrows.repeat.on);
  bar->SetRepeatTiming(ZqS_HeldToInt32(arrows.repeat.delay), ZqS_HeldToInt32(arrows.repeat.delta));
}

// Takes the same arrow group that scroll bars use, but here the images and the border also come
// from that group. A scroll bar gets those from the surrounding ZqSkinScrollBars instead.
void ZqS_ApplyArrowButtons(ZqUpDownWidget* upDown, const ZqSkinArrowButtons& arrows) {
  if (!upDown) return;
  upDown->SetButtonImages(ZqS_Image(arrows.imageUpLeft), ZqS_Image(arrows.imageDownRight));
  upDown->LayoutButtons();
  upDown->SetArrowSize(arrows.chevronSize);
  upDown->SetAutoRepeat(arrows.repeat.on);
  upDown->SetRepeatTiming(ZqS_HeldToInt32(arrows.repeat.delay), ZqS_HeldToInt32(arrows.repeat.delta));
  upDown->SetButtonColors(ZqColor::FromArgb(arrows.bgColor), ZqColor::FromArgb(arrows.fgColor));
  upDown->SetButtonActiveState(ZqS_StateFillColor(arrows.active), ZqColor::FromArgb(arrows.active.fgColor));
  upDown->SetButtonHiliteState(ZqS_StateFillColor(arrows.hilite), ZqColor::FromArgb(arrows.hilite.fgColor));
  upDown->SetBorderColor(ZqColor::FromArgb(arrows.borderColor), false);
  upDown->SetBorderWidth(ZqS_HeldToInt32(arrows.borderThickness), false);
  upDown->SetButtonCornerRadius(ZqS_HeldToInt32(arrows.cornerRadius));
}

void ZqS_ApplyMenu(ZqPopupMenuWidget* menu, const ZqSkinMenu& g) {
  if (!menu) return;
  menu->SetItemHeight(ZqS_HeldToInt32(g.itemHeight));
  // One line step equals one row: an item height of 20 steps by 20. If the scrolling group is
  // enabled, ZqS_ApplyScrolling later sets the vertical steps from that group through
  // SetVScrollStep.
  menu->SetVLineStep(ZqS_HeldToInt32(g.itemHeight), false);
  menu->SetMaxHeight(g.maxMenuHeight);
  menu->SetMinVisibleItems(ZqS_HeldToInt32(g.minVisibleItems));
  menu->SetMargins(ZqS_HeldToInt32(g.leftMargin), ZqS_HeldToInt32(g.rightMargin), g.autoHideMargins);
  menu->SetCheckImage(ZqS_Image(g.checkedImage));
  menu->SetSubmenuImage(ZqS_Image(g.submenuImage));
  menu->SetFont(ZqS_MakeFont(g.font), ZqS_HeldToInt32(g.font.size));
  const ZqFill fill = ZqS_MakeFill(g.fill);
  menu->SetFill(fill, false);
  // The menu may have no container at this point; then only the menu itself takes the fill.
  if (ZqWidget* container = menu->GetScrollContainer()) container->SetFill(fill, false);
  menu->SetBorderColor(ZqColor::FromArgb(g.borderColor), false);
  menu->SetBorderWidth(ZqS_HeldToInt32(g.borderThickness), false);
  menu->SetTextColor(ZqColor::FromArgb(g.textColor));
  menu->SetHiliteColors(ZqColor::FromArgb(g.hiliteTextColor), ZqColor::FromArgb(g.hiliteBgColor));
  menu->SetDisabledTextOpacity(ZqS_OpacityClamped(g.disabledOpacity));
  // Rows are centred vertically; the menu keeps the text two pixels off the
  // side it is aligned to.
  menu->SetTextAlignment(static_cast<uint8_t>((g.horizontal & 0x0F) | 0x10));
  const ZqRect iconRect = ZqS_SkinBounds(g.icon.left, g.icon.top, g.icon.width, g.icon.height);
  menu->SetIcon(ZqS_HeldToInt32(g.iconMargin), iconRect, ZqS_Image(g.icon.image));
  // Must follow the border calls above, because ZqS_ApplyScrolling reads the border width when it
  // works out an unset content size.
  ZqS_ApplyScrolling(menu, g.scrolling);
  for (const ZqSkinMenuItem& item : g.items) ZqS_AddMenuItem(menu, item);
}

// Appends one item and, depth first, everything beneath it. Top-level and nested items take the
// same path, so a change here affects every menu level.
void ZqS_AddMenuItem(ZqPopupMenuWidget* menu, const ZqSkinMenuItem& item) {
  if (!menu) return;
  const bool submenu = !item.items.empty();
  // The count before the insert is the new row's index: with three rows present the item goes in
  // at 3, which keeps the skin's order. The separator flag below relies on the same index.
  const int32_t index = menu->GetItemCount();
  ZqPopupMenuWidget::MENUITEM* entry =
      menu->InsertItem(index, item.label, ZqS_Image(item.image), ZqS_HeldToInt32(item.index), item.id,
                       submenu ? uint32_t{ZqPopupMenuWidget::kItemSubmenu} : 0u);
  // Without an entry there is nothing to hang children on, so the item's whole subtree is skipped.
  if (!entry) return;
  if (item.separator) menu->SetItemFlags(index, ZqPopupMenuWidget::kItemSeparator, true);
  if (submenu && entry->submenu) {
    for (const ZqSkinMenuItem& sub : item.items) ZqS_AddMenuItem(entry->submenu, sub);
    // Done once per submenu, after its rows are in, so nested submenus are updated before the one
    // that holds them. The top-level menu's width is not touched here.
    entry->submenu->UpdateWidth();
  }
}
