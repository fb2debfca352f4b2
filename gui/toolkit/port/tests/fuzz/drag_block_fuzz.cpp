// libFuzzer harness: arbitrary bytes as another program's private drag
// block. What it adds is sorted as file items are, then written again:
// with no empty chunk the new block is as long as the old one.
#include "gui/toolkit/core/zq_drag_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ZqDragData payload;
  const int32_t added = ZqReadDragBlock(data, size, &payload);
  if (added == 0) return 0;
  if (payload.CountTypes() != 1) __builtin_trap();
  payload.SortFiles();
  bool anyEmpty = false;
  for (ZqDragDataItem* i = payload.first->first; i; i = i->next) {
    i->exportable = 1;
    anyEmpty |= i->size == 0;
  }
  std::vector<uint8_t> block;
  const bool written = ZqWriteDragBlock(payload, payload.first->type, &block);
  if (!anyEmpty && (!written || block.size() != size)) __builtin_trap();
  return 0;
}
