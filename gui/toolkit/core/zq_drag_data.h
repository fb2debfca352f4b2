// The drag payload: byte chunks grouped by a four-character type, 'ZQFI'
// holding file paths, and the record the widget under a drag fills. Groups
// and items are put at the front of their lists, so both run from the
// newest to the oldest entry, except file items once sorted by name.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_array.h"
#include "gui/toolkit/core/zq_four_cc.h"

// One path as NUL-terminated UTF-8, the size counting the NUL.
constexpr uint32_t kZqDragTypeFiles = ZqFourCC("ZQFI");

// Drop effects, as bits of an allowed set or one value of a record.
enum ZqDropEffect : uint8_t {
  kZqDropNone = 0,
  kZqDropMove = 0x1,
  kZqDropCopy = 0x2,
};

struct ZqDragDataItem {
  uint32_t type = 0;
  // An owned copy from the C allocator; null when empty.
  void* data = nullptr;
  uint32_t size = 0;
  // Only items with this set, data and a non-zero size leave the process.
  uint8_t exportable = 0;
  ZqDragDataItem* next = nullptr;
};

struct ZqDragDataGroup {
  uint32_t type = 0;
  ZqDragDataItem* first = nullptr;
  ZqDragDataGroup* next = nullptr;
};

// Filled by the widget under the pointer, read back by the window port.
struct ZqDropRecord {
  uint8_t effect = kZqDropNone;
  // A ZqCursorId for the drag's source to show; 0: the window system's own.
  uint8_t cursor = 0;
  // The type whose items a drop delivers.
  uint32_t wantedType = 0;
};

struct ZqDragData {
  ZqDragData() = default;
  ~ZqDragData() { Clear(); }
  ZqDragData(const ZqDragData&) = delete;
  ZqDragData& operator=(const ZqDragData&) = delete;

  // A new item holding a copy of size bytes of data (empty when data is
  // null or size 0), at the front of its type's group, which is made at
  // the front of the groups when missing. Null when memory ran out.
  ZqDragDataItem* AddItem(uint32_t type, const void* data, uint32_t size);
  // The first item of type's group, or null.
  ZqDragDataItem* FindItems(uint32_t type) const;
  ZqDragDataItem* GetFileItems() const { return FindItems(kZqDragTypeFiles); }
  int32_t CountFiles() const;
  int32_t CountTypes() const;
  // The group types in list order; -> their number.
  int32_t GetTypes(ZqArray<uint32_t>* types) const;
  // Orders the file items by ZqCompareFileNames, equal names keeping
  // their order.
  void SortFiles();
  // Frees every item, its data and every group.
  void Clear();
  bool IsEmpty() const { return first == nullptr; }

  ZqDragDataGroup* first = nullptr;
};

// strcmp-like order of two paths by the bytes after their last '/',
// compared unsigned; 0 when either has no '/' or is null.
int32_t ZqCompareFileNames(const char* a, const char* b);
