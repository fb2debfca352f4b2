/*
 * Reads the property groups that skin elements share, such as fonts, text, icons, ranges, arrow
 * buttons, scrolling and menus, each into its own record. Larger groups are built from smaller
 * ones: a menu reads its font, fill, icon and scrolling, scrolling reads its scroll bars, and
 * those read their arrow buttons, which read repeat and state. The functions keep no state of
 * their own; the caller supplies the record, and a group guarded by an Exists check leaves it
 * untouched when its element is absent.
 */
#include <cstring>

#include "gui/toolkit/skin/zq_skin_groups.h"

void ZqS_ReadFont(const ZqSkinReader& font, ZqSkinFont& record) {
  if (!font.Exists()) return;
  char name[kZqSkinFileSize];
  // The name goes through a local buffer so that the record changes only when Attribute returns
  // true. The whole buffer is copied, so record.name must be at least kZqSkinFileSize bytes.
  if (font.Attribute("name", name, sizeof name)) std::memcpy(record.name, name, sizeof name);
  font.UInt("size", record.size);
  // Stays -1 unless Keyword stores a style code, which is how the test below tells a given style
  // from none.
  int32_t style = -1;
  font.Keyword("style", ZqS_FontStyleFromString, style);
  if (style >= 0) {
    // A style names weight and slant at once; the separate ones then do
    // not count.
    record.width = 2;
    // Style 1 gives weight 4 upright, 2 gives weight 2 italic, 3 gives weight 4 italic, and any
    // other code from 0 up gives weight 2 upright.
    record.italic = style == 2 || style == 3;
    record.weight = style == 1 || style == 3 ? 4 : 2;
  } else {
    font.Keyword("weight", ZqS_FontWeightFromString, record.weight);
    font.Keyword("width", ZqS_FontWidthFromString, record.width);
    font.Bool("italic", record.italic);
  }
  // Family does not depend on style, so it is read in both cases.
  font.Keyword("family", ZqS_FontFamilyFromString, record.family);
}

void ZqS_ReadText(const ZqSkinReader& text, ZqSkinText& record) {
  if (!text.Exists()) return;
  char label[kZqSkinLabelSize];
  // The label is replaced only when the child yields text; memcpy copies the full kZqSkinLabelSize
  // bytes, so record.label must be at least that large.
  if (text.Child("label").Text(label, sizeof label)) std::memcpy(record.label, label, sizeof label);
  ZqS_ReadFont(text.Child("font"), record.font);
  const ZqSkinReader align = text.Child("align");
  align.Keyword("horz", ZqS_HAlignFromString, record.horizontal);
  align.Keyword("vert", ZqS_VAlignFromString, record.vertical);
  text.Child("multiline").Bool(record.multiline);
  const ZqSkinReader offset = text.Child("offset");
  offset.Int("x", record.offsetX);
  offset.Int("y", record.offsetY);
  text.Child("text_color").Color(record.color);
  text.Child("disabled_opacity").UInt(record.disabledOpacity);
}

void ZqS_ReadIcon(const ZqSkinReader& icon, ZqSkinIcon& record) {
  if (!icon.Exists()) return;
  // The image id is the icon element's own value; the rest are attributes of that element.
  icon.UInt(record.image);
  icon.Int("index", record.index);
  icon.Int("left", record.left);
  icon.Int("top", record.top);
  icon.UInt("width", record.width);
  icon.UInt("height", record.height);
  icon.Keyword("scale_mode", ZqS_ScaleModeFromString, record.scaleMode);
  icon.Int("x", record.x);
  icon.Int("y", record.y);
}

void ZqS_ReadRange(const ZqSkinReader& range, ZqSkinRange& record) {
  range.Int("min", record.minimum);
  range.Int("max", record.maximum);
  range.Float("param_min", record.paramMin);
  range.Float("param_max", record.paramMax);
}

void ZqS_ReadPrecision(const ZqSkinReader& precision, ZqSkinPrecision& record) {
  precision.UInt("mouse", record.mouse);
  precision.UInt("wheel", record.wheel);
}

void ZqS_ReadStepping(const ZqSkinReader& stepping, ZqSkinStepping& record) {
  stepping.UInt("mouse", record.mouse);
  stepping.UInt("wheel", record.wheel);
  stepping.UInt("arrow", record.arrow);
  stepping.UInt("page", record.page);
}

void ZqS_ReadButtonRepeat(const ZqSkinReader& repeat, ZqSkinButtonRepeat& record) {
  // The on flag is the element's own value, with delay and delta as its attributes, so one element
  // describes the whole repeat.
  repeat.Bool(record.on);
  repeat.UInt("delay", record.delay);
  repeat.UInt("delta", record.delta);
}

void ZqS_ReadState(const ZqSkinReader& state, ZqSkinState& record) {
  if (!state.Exists()) return;
  // The fill children sit directly in the state element, so the state itself is passed as the
  // owner of "bg_color" and "bg_fill".
  ZqS_ReadFill(state, record.fill);
  state.Child("fg_color").Color(record.fgColor);
  state.Child("border_color").Color(record.borderColor);
  const ZqSkinReader offset = state.Child("offset");
  offset.Int("x", record.offsetX);
  offset.Int("y", record.offsetY);
}

void ZqS_ReadArrowButtons(const ZqSkinReader& arrows, ZqSkinArrowButtons& record) {
  if (!arrows.Exists()) return;
  // Size and alignment are attributes of the element itself, while the remaining settings are
  // child elements.
  arrows.UInt("size", record.size);
  arrows.Keyword("align", ZqS_HAlignFromString, record.align);
  arrows.Child("chevron_size").Int(record.chevronSize);
  arrows.Child("image_up_left").UInt(record.imageUpLeft);
  arrows.Child("image_down_right").UInt(record.imageDownRight);
  arrows.Child("fg_color").Color(record.fgColor);
  arrows.Child("bg_color").Color(record.bgColor);
  arrows.Child("border_color").Color(record.borderColor);
  arrows.Child("border_thickness").UInt(record.borderThickness);
  arrows.Child("corner_radius").UInt(record.cornerRadius);
  ZqS_ReadButtonRepeat(arrows.Child("button_repeat"), record.repeat);
  // Active and hilite share the state layout, and each is skipped on its own when absent.
  ZqS_ReadState(arrows.Child("active_state"), record.active);
  ZqS_ReadState(arrows.Child("hilite_state"), record.hilite);
}

void ZqS_ReadScrollBars(const ZqSkinReader& bars, ZqSkinScrollBars& record) {
  if (!bars.Exists()) return;
  const ZqSkinReader visibility = bars.Child("visibility");
  visibility.Keyword("h", ZqS_ScrollBarModeFromString, record.hVisibility);
  visibility.Keyword("v", ZqS_ScrollBarModeFromString, record.vVisibility);
  bars.Child("width").UInt(record.width);
  bars.Child("border_color").Color(record.borderColor);
  bars.Child("border_thickness").UInt(record.borderThickness);
  bars.Child("bg_color").Color(record.bgColor);
  bars.Child("thumb_color").Color(record.thumbColor);
  bars.Child("thumb_hilite_color").Color(record.thumbHiliteColor);
  bars.Child("image_left").UInt(record.imageLeft);
  bars.Child("image_right").UInt(record.imageRight);
  bars.Child("image_up").UInt(record.imageUp);
  bars.Child("image_down").UInt(record.imageDown);
  ZqS_ReadArrowButtons(bars.Child("arrow_buttons"), record.arrows);
}

void ZqS_ReadScrolling(const ZqSkinReader& scrolling, ZqSkinScrolling& record) {
  if (!scrolling.Exists()) return;
  scrolling.Child("enabled").Bool(record.enabled);
  const ZqSkinReader size = scrolling.Child("scroll_size");
  size.UInt("width", record.width);
  size.UInt("height", record.height);
  const ZqSkinReader h = scrolling.Child("hscroll_step");
  h.UInt("element", record.hElement);
  h.UInt("page", record.hPage);
  h.Keyword("snap", ZqS_SnapModeFromString, record.hSnap);
  const ZqSkinReader v = scrolling.Child("vscroll_step");
  v.UInt("element", record.vElement);
  v.UInt("page", record.vPage);
  v.Keyword("snap", ZqS_SnapModeFromString, record.vSnap);
  const ZqSkinReader stretch = scrolling.Child("scroll_stretch");
  stretch.Int("h", record.stretchH);
  stretch.Int("v", record.stretchV);
  // The animation time is an attribute of the scrolling element itself, unlike "enabled", which is
  // a child.
  scrolling.UInt("animation_time", record.animationTime);
  ZqS_ReadScrollBars(scrolling.Child("scrollbars"), record.bars);
}

// Calls itself for each nested "menu_item", so submenus are read level by level; the recursion
// ends at an item with no such children.
void ZqS_ReadMenuItem(const ZqSkinReader& item, ZqSkinMenuItem& record) {
  item.Int("id", record.id);
  item.Bool("separator", record.separator);
  item.Child("label").Text(record.label, sizeof record.label);
  item.Child("image").UInt(record.image);
  item.Child("index").UInt(record.index);
  std::vector<ZqS_XMLNode*> children;
  ZqS_CollectChildren(item.Engine(), item.Node(), "menu_item", children);
  // The list gets its final size before the loop, so the references passed down stay valid while
  // the items are filled. resize keeps leading entries the record already had, and no children
  // leaves the list empty.
  record.items.resize(children.size());
  record.items.shrink_to_fit();
  for (size_t i = 0; i < children.size(); ++i)
    ZqS_ReadMenuItem({item.Engine(), children[i]}, record.items[i]);
}

void ZqS_ReadMenu(const ZqSkinReader& menu, ZqSkinMenu& record) {
  if (!menu.Exists()) return;
  menu.Child("auto_width").Bool(record.autoWidth);
  menu.Child("width").UInt(record.width);
  menu.Child("item_height").UInt(record.itemHeight);
  menu.Child("max_menu_height").Int(record.maxMenuHeight);
  menu.Child("min_visible_items").UInt(record.minVisibleItems);
  menu.Child("left_margin").UInt(record.leftMargin);
  menu.Child("right_margin").UInt(record.rightMargin);
  menu.Child("auto_hide_margins").Bool(record.autoHideMargins);
  menu.Child("checked_image").UInt(record.checkedImage);
  menu.Child("submenu_image").UInt(record.submenuImage);
  ZqS_ReadFont(menu.Child("font"), record.font);
  menu.Child("align").Keyword("horz", ZqS_HAlignFromString, record.horizontal);
  menu.Child("text_color").Color(record.textColor);
  ZqS_ReadFill(menu, record.fill);
  menu.Child("border_color").Color(record.borderColor);
  menu.Child("border_thickness").UInt(record.borderThickness);
  menu.Child("hilite_text_color").Color(record.hiliteTextColor);
  menu.Child("hilite_bg_color").Color(record.hiliteBgColor);
  menu.Child("disabled_opacity").UInt(record.disabledOpacity);
  menu.Child("icon_margin").UInt(record.iconMargin);
  ZqS_ReadIcon(menu.Child("icon"), record.icon);
  ZqS_ReadScrolling(menu.Child("scrolling"), record.scrolling);
  std::vector<ZqS_XMLNode*> items;
  ZqS_CollectChildren(menu.Engine(), menu.Node(), "menu_item", items);
  // A menu that is present sets the item list to its own count: with three items in the record and
  // one in the XML, one is left, whereas an absent menu returned earlier and keeps all three.
  record.items.resize(items.size());
  record.items.shrink_to_fit();
  for (size_t i = 0; i < items.size(); ++i) ZqS_ReadMenuItem({menu.Engine(), items[i]}, record.items[i]);
}
