/*
 * Stores dragged data as a linked list of groups, one per type, each heading a linked list of
 * items that own their bytes. AddItem is where groups and items are made and Clear is where they
 * are freed once linked; the lookups and counts just walk the lists. SortFiles reorders the file
 * group with a recursive merge sort that relinks the existing items, so item pointers stay valid
 * while the head of the list may change.
 */
#include "gui/toolkit/core/zq_drag_data.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

struct Name {
  const unsigned char* bytes = nullptr;  // null: the path has no '/'
  size_t length = 0;
};

// What follows the last '/' of the first length bytes of path, which end
// at a NUL when there is one before.
Name NameOf(const char* path, size_t length) {
  // For "/tmp/b.txt" with size 11 the NUL cuts length to 10, the name starts at 5 and is 10 - 5 =
  // 5 bytes long. A path ending in '/' gives an empty name, which is not the same as a null one.
  Name name;
  if (!path) return name;
  length = strnlen(path, length);
  const void* slash = memrchr(path, '/', length);
  if (!slash) return name;
  name.bytes = static_cast<const unsigned char*>(slash) + 1;
  name.length = length - static_cast<size_t>(name.bytes - reinterpret_cast<const unsigned char*>(path));
  return name;
}

int32_t CompareNames(Name a, Name b) {
  if (!a.bytes || !b.bytes) return 0;
  const int r = std::memcmp(a.bytes, b.bytes, std::min(a.length, b.length));
  if (r != 0) return r < 0 ? -1 : 1;
  // With a common prefix the shorter name comes first: "ab" before "abc".
  return a.length < b.length ? -1 : (a.length > b.length ? 1 : 0);
}

// Bounded by the item's size: an item of the file type that came in
// without its NUL is never read past its end.
int32_t CompareItems(const ZqDragDataItem* a, const ZqDragDataItem* b) {
  return CompareNames(NameOf(static_cast<const char*>(a->data), a->size),
                      NameOf(static_cast<const char*>(b->data), b->size));
}

// Two sorted lists merged: a merge never reads past either list, whatever
// the order says, and keeps equal names in their order.
ZqDragDataItem* MergeByName(ZqDragDataItem* a, ZqDragDataItem* b) {
  // A placeholder on the stack, so the first append needs no special case.
  ZqDragDataItem head;
  ZqDragDataItem* tail = &head;
  while (a && b) {
    // Only a strictly smaller b goes first; on a tie a is taken, which keeps the sort stable.
    if (CompareItems(b, a) < 0) {
      tail->next = b;
      b = b->next;
    } else {
      tail->next = a;
      a = a->next;
    }
    tail = tail->next;
  }
  tail->next = a ? a : b;
  return head.next;
}

ZqDragDataItem* SortByName(ZqDragDataItem* list) {
  if (!list || !list->next) return list;
  ZqDragDataItem* slow = list;
  // fast moves two items for each one of slow, so slow stops at the end of the first half: of five
  // items it stops at the third, of four at the second. Both halves are non-empty, so the
  // recursion ends.
  for (ZqDragDataItem* fast = list->next; fast && fast->next; fast = fast->next->next) slow = slow->next;
  ZqDragDataItem* second = slow->next;
  slow->next = nullptr;
  return MergeByName(SortByName(list), SortByName(second));
}

}  // namespace

int32_t ZqCompareFileNames(const char* a, const char* b) {
  return CompareNames(NameOf(a, a ? std::strlen(a) : 0), NameOf(b, b ? std::strlen(b) : 0));
}

ZqDragDataItem* ZqDragData::AddItem(uint32_t type, const void* data, uint32_t size) {
  ZqDragDataGroup* group = first;
  while (group && group->type != type) group = group->next;
  // The item is completed before anything is linked, so running out of memory at any step leaves
  // the payload as it was.
  auto* item = new (std::nothrow) ZqDragDataItem;
  if (!item) return nullptr;
  item->type = type;
  if (data && size > 0) {
    item->data = std::malloc(size);
    if (!item->data) {
      delete item;
      return nullptr;
    }
    std::memcpy(item->data, data, size);
    // Set only once the copy exists, so a non-zero size implies data.
    item->size = size;
  }
  if (!group) {
    group = new (std::nothrow) ZqDragDataGroup;
    if (!group) {
      std::free(item->data);
      delete item;
      return nullptr;
    }
    group->type = type;
    group->next = first;
    first = group;
  }
  item->next = group->first;
  group->first = item;
  return item;
}

ZqDragDataItem* ZqDragData::FindItems(uint32_t type) const {
  for (ZqDragDataGroup* g = first; g; g = g->next) {
    if (g->type == type) return g->first;
  }
  return nullptr;
}

int32_t ZqDragData::CountFiles() const {
  int32_t n = 0;
  for (ZqDragDataItem* i = GetFileItems(); i; i = i->next) ++n;
  return n;
}

int32_t ZqDragData::CountTypes() const {
  int32_t n = 0;
  for (ZqDragDataGroup* g = first; g; g = g->next) ++n;
  return n;
}

int32_t ZqDragData::GetTypes(ZqArray<uint32_t>* types) const {
  // Without an array to fill, this only counts.
  if (!types) return CountTypes();
  types->Clear();
  for (ZqDragDataGroup* g = first; g; g = g->next) types->Add(g->type);
  return types->Count();
}

void ZqDragData::SortFiles() {
  for (ZqDragDataGroup* g = first; g; g = g->next) {
    if (g->type == kZqDragTypeFiles) g->first = SortByName(g->first);
  }
}

void ZqDragData::Clear() {
  while (ZqDragDataGroup* g = first) {
    // Each node is unlinked before it is deleted, and first ends up null, so the payload can be
    // filled again.
    first = g->next;
    while (ZqDragDataItem* i = g->first) {
      g->first = i->next;
      std::free(i->data);
      delete i;
    }
    delete g;
  }
}
