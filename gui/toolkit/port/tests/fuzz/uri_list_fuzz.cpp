// libFuzzer harness: arbitrary bytes as another program's text/uri-list.
// Every path taken, written as a list and read again, comes back the same.
#include <cstring>
#include <string>

#include "gui/toolkit/port/uri_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ZqDragData payload;
  const int32_t added = ZqParseUriList(reinterpret_cast<const char*>(data), size, &payload);
  if (added != payload.CountFiles()) __builtin_trap();
  payload.SortFiles();
  for (ZqDragDataItem* i = payload.GetFileItems(); i; i = i->next) {
    if (i->size == 0 || static_cast<const char*>(i->data)[i->size - 1] != '\0') __builtin_trap();
    if (std::strlen(static_cast<const char*>(i->data)) + 1 != i->size) __builtin_trap();
    i->exportable = 1;
  }
  std::string list;
  if (!ZqWriteUriList(payload, &list)) return 0;
  ZqDragData back;
  ZqParseUriList(list.data(), list.size(), &back);
  // Read items go to the front: the second list runs backwards.
  std::string first, second;
  for (ZqDragDataItem* i = payload.GetFileItems(); i; i = i->next) first.insert(0, static_cast<const char*>(i->data));
  for (ZqDragDataItem* i = back.GetFileItems(); i; i = i->next) second.append(static_cast<const char*>(i->data));
  if (first != second) __builtin_trap();
  return 0;
}
