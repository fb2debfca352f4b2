#include "engine/runtime/memory/list.h"

void util_listInit(TorsaCore_List_Node* sentinel) {
  sentinel->next = sentinel;
  sentinel->prev = sentinel;
}

void util_listAppend(TorsaCore_List_Node* sentinel, TorsaCore_List_Node* node) {
  TorsaCore_List_Node* last = sentinel->prev;
  node->prev = last;
  node->next = sentinel;
  last->next = node;
  sentinel->prev = node;
}

TorsaCore_Result util_listUnlink(TorsaCore_List_Node* node) {
  // A node outside any list stays as it is, so unlinking twice is harmless.
  if (node->next != nullptr) {
    node->next->prev = node->prev;
    node->prev->next = node->next;
  }
  node->next = nullptr;
  node->prev = nullptr;
  return TORSACORE_OK;
}

TorsaCore_Result util_listUnlinkNext(TorsaCore_List_Node* node, TorsaCore_List_Node** outNext) {
  *outNext = node->next;
  return util_listUnlink(node);
}

TorsaCore_List_Node* util_listPopFront(TorsaCore_List_Node* sentinel) {
  TorsaCore_List_Node* first = sentinel->next;
  if (first == sentinel) return nullptr;
  util_listUnlink(first);
  return first;
}

int32_t util_listCount(const TorsaCore_List_Node* sentinel) {
  int32_t count = 0;
  for (const TorsaCore_List_Node* n = sentinel->next; n != sentinel; n = n->next) ++count;
  return count;
}

TorsaCore_Result util_nodeClear(TorsaCore_List_Node* node) {
  node->next = nullptr;
  node->prev = nullptr;
  return TORSACORE_OK;
}

void util_freePush(TorsaCore_Free_List* list, void* block) {
  *static_cast<void**>(block) = list->head;
  list->head = block;
  ++list->count;
}
