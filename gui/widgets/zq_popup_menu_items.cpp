// The popup menu as an item store: items and their flags, ids across the
// tree of submenus, the current item and the walk over enabled leaves.
#include <cstring>

#include "foundation/qv_utf8.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/widgets/zq_popup_menu_widget.h"

namespace {

// At most limit bytes of text into out, never cutting a character.
void CopyWhole(char* out, const char* text, int32_t limit) {
  // Counts bytes that fit, without the terminator, so out needs room for limit + 1. A null text
  // gives an empty string.
  int32_t n = 0;
  if (text) {
    while (text[n] != 0) {
      const int32_t length = QvUtf8WholeSequenceLength(text + n);
      // A sequence that is not whole counts as one byte, so the loop still moves on.
      const int32_t step = length > 0 ? length : 1;
      // With a limit of 5, four ASCII letters and a two-byte character stop at 4, since 4 + 2
      // would pass the limit.
      if (n + step > limit) break;
      n += step;
    }
    std::memcpy(out, text, static_cast<size_t>(n));
  }
  out[n] = 0;
}

}  // namespace

// The menu's value is the index of its current item and -1 means none, so the range has to follow
// each change in the number of items.
void ZqPopupMenuWidget::ApplyRange() { SetRange(-1, items_.Count() - 1, false); }

void ZqPopupMenuWidget::DeleteItem(MENUITEM* item) {
  if (!item) return;
  // Gives back the reference that InsertItem took. The submenu belongs to the item and goes with
  // it.
  if (item->icon) item->icon->Release();
  delete item->submenu;
  delete item;
}

ZqPopupMenuWidget::MENUITEM* ZqPopupMenuWidget::InsertItem(int32_t index, const char* text, ZqImage* icon,
                                                           int32_t iconFrame, int32_t id, uint32_t flags) {
  // Items are not added or removed while the menu is open.
  if (isOpen_) return nullptr;
  auto* item = new MENUITEM;
  CopyWhole(item->text, text, kTextBytes);
  item->id = id;
  item->icon = icon;
  if (icon) icon->AddRef();
  item->iconFrame = iconFrame;
  item->flags = flags;
  item->owner = this;
  if (flags & kItemSubmenu) item->submenu = new ZqPopupMenuWidget(this);
  // An index outside the list appends the item.
  if (index < 0 || index > items_.Count()) index = items_.Count();
  items_.Insert(index, item);
  ApplyRange();
  return item;
}

bool ZqPopupMenuWidget::RemoveAllItems() {
  if (isOpen_) return false;
  for (int32_t i = 0; i < items_.Count(); ++i) DeleteItem(items_[i]);
  items_.Clear();
  // Runs after the list is emptied, which leaves -1 as the one allowed value.
  ApplyRange();
  return true;
}

ZqPopupMenuWidget::MENUITEM* ZqPopupMenuWidget::GetItem(int32_t index) const {
  return index >= 0 && index < items_.Count() ? items_[index] : nullptr;
}

bool ZqPopupMenuWidget::SetItemEnabled(int32_t index, bool enabled) {
  if (isOpen_ || !GetItem(index)) return false;
  return SetItemFlags(index, kItemDisabled, !enabled);
}

bool ZqPopupMenuWidget::SetSeparator(int32_t index) {
  if (isOpen_ || !GetItem(index)) return false;
  return SetItemFlags(index, kItemSeparator, true);
}

bool ZqPopupMenuWidget::SetItemFlags(int32_t index, uint32_t mask, bool on) {
  MENUITEM* item = GetItem(index);
  if (!item) return false;
  item->flags = on ? item->flags | mask : item->flags & ~mask;
  // Unlike the two callers above, this works on an open menu too, and then the row has to be
  // redrawn.
  if (isOpen_) InvalidateItem(index);
  return true;
}

bool ZqPopupMenuWidget::SetItemShortcut(int32_t index, const char* label) {
  MENUITEM* item = GetItem(index);
  if (isOpen_ || !item) return false;
  CopyWhole(item->shortcut, label, kShortcutBytes);
  return true;
}

bool ZqPopupMenuWidget::IsItemEnabled(int32_t index) const {
  const MENUITEM* item = GetItem(index);
  // An index without an item counts as enabled, so IsItemDisabled answers false for it.
  return !item || !(item->flags & kItemDisabled);
}

bool ZqPopupMenuWidget::IsItemDisabled(int32_t index) const { return !IsItemEnabled(index); }

int32_t ZqPopupMenuWidget::IndexOfId(int32_t id) const {
  // Looks at this menu's own items; FindItemById also enters submenus.
  for (int32_t i = 0; i < items_.Count(); ++i) {
    if (items_[i]->id == id) return i;
  }
  return -1;
}

ZqPopupMenuWidget::MENUITEM* ZqPopupMenuWidget::FindItemById(int32_t id) const {
  for (int32_t i = 0; i < items_.Count(); ++i) {
    // An item is tested before its submenu is searched, so with duplicate ids the first in display
    // order wins.
    if (items_[i]->id == id) return items_[i];
    if (items_[i]->submenu) {
      if (MENUITEM* found = items_[i]->submenu->FindItemById(id)) return found;
    }
  }
  return nullptr;
}

bool ZqPopupMenuWidget::SelectById(int32_t id) {
  // Works from the closed root, because the path has to be set from there down to the item.
  if (isOpen_ || parentMenu_) return false;
  MENUITEM* item = FindItemById(id);
  if (!item) return false;
  ZqPopupMenuWidget* menu = item->owner;
  menu->SetValue(menu->IndexOfId(id), kZqNotifyProgramValueChange, false);
  // Each menu above is pointed at the branch that holds the item. GetCurrentLeaf follows these
  // values down from the root and would otherwise end up elsewhere.
  while (ZqPopupMenuWidget* parent = menu->parentMenu_) {
    for (int32_t i = 0; i < parent->items_.Count(); ++i) {
      if (parent->items_[i]->submenu == menu) parent->SetValue(i, kZqNotifyProgramValueChange, false);
    }
    menu = parent;
  }
  return true;
}

ZqPopupMenuWidget::MENUITEM* ZqPopupMenuWidget::GetCurrentLeaf() const {
  const ZqPopupMenuWidget* menu = this;
  for (;;) {
    MENUITEM* item = menu->GetItem(menu->GetValue());
    // Null when a menu along the path has no current item, even if the menus above it have one.
    if (!item || !item->submenu) return item;
    menu = item->submenu;
  }
}

namespace {

// The first (or last) enabled leaf of menu's tree, entering submenus.
ZqPopupMenuWidget::MENUITEM* EdgeLeaf(ZqPopupMenuWidget* menu, bool forward) {
  const int32_t n = menu->GetItemCount();
  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = forward ? k : n - 1 - k;
    ZqPopupMenuWidget::MENUITEM* item = menu->GetItem(i);
    if (item->flags & ZqPopupMenuWidget::kItemDisabled) continue;
    if (!item->submenu) {
      menu->SetValue(i, kZqNotifyProgramValueChange, false);
      return item;
    }
    // Values are set on the way back from a successful search, so a submenu with no enabled leaf
    // keeps its old value and the next item is tried.
    if (ZqPopupMenuWidget::MENUITEM* inner = EdgeLeaf(item->submenu, forward)) {
      menu->SetValue(i, kZqNotifyProgramValueChange, false);
      return inner;
    }
  }
  return nullptr;
}

}  // namespace

ZqPopupMenuWidget::MENUITEM* ZqPopupMenuWidget::StepLeaf(bool forward) {
  if (isOpen_ || parentMenu_) return nullptr;
  MENUITEM* leaf = GetCurrentLeaf();
  // With no current leaf, stepping forward begins at the first enabled leaf and stepping back at
  // the last.
  if (!leaf) return EdgeLeaf(this, forward);
  // From the leaf's menu outwards: the next enabled item after the one
  // that leads to the leaf, entering submenus at their edge.
  ZqPopupMenuWidget* menu = leaf->owner;
  // The walk down came through this value, so it is the leaf's own index.
  int32_t index = menu->GetValue();
  for (;;) {
    const int32_t step = forward ? 1 : -1;
    // Take a root of A, B with leaves b1 and b2, and C. Forward from b2 finds nothing more in B's
    // menu, moves up to B's index 1 in the root, and the next turn returns C at index 2.
    for (int32_t i = index + step; i >= 0 && i < menu->GetItemCount(); i += step) {
      MENUITEM* item = menu->GetItem(i);
      if (item->flags & kItemDisabled) continue;
      MENUITEM* found = item->submenu ? EdgeLeaf(item->submenu, forward) : item;
      if (!found) continue;
      menu->SetValue(i, kZqNotifyProgramValueChange, false);
      // Each menu on the way up points at the branch that holds it.
      for (ZqPopupMenuWidget* m = menu; m->parentMenu_; m = m->parentMenu_) {
        ZqPopupMenuWidget* parent = m->parentMenu_;
        for (int32_t j = 0; j < parent->GetItemCount(); ++j) {
          if (parent->GetItem(j)->submenu == m) parent->SetValue(j, kZqNotifyProgramValueChange, false);
        }
      }
      return found;
    }
    ZqPopupMenuWidget* parent = menu->parentMenu_;
    // The walk does not wrap round. Past the last enabled leaf it returns null, and the current
    // item stays, since no value has been set.
    if (!parent) return nullptr;
    index = -1;
    for (int32_t j = 0; j < parent->GetItemCount(); ++j) {
      // The search goes on from the branch just left, so that branch is not entered again.
      if (parent->GetItem(j)->submenu == menu) index = j;
    }
    menu = parent;
  }
}
