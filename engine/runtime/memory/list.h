// Intrusive doubly linked lists with a sentinel node, and a counted singly
// linked free list. Nodes live inside their owners' records; nothing here
// allocates or locks (the owner's lock guards a list).
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

// An empty list's sentinel points to itself both ways; a node outside any
// list has both links null.
struct TorsaCore_List_Node {
  TorsaCore_List_Node* next;
  TorsaCore_List_Node* prev;
};

// A pushed block's first word links to the former head.
struct TorsaCore_Free_List {
  int32_t count;
  void* head;
};

void util_listInit(TorsaCore_List_Node* sentinel);
// The node goes before the sentinel, so the list keeps arrival order.
void util_listAppend(TorsaCore_List_Node* sentinel, TorsaCore_List_Node* node);
TorsaCore_Result util_listUnlink(TorsaCore_List_Node* node);
// Hands back the node's former successor, then unlinks the node.
TorsaCore_Result util_listUnlinkNext(TorsaCore_List_Node* node, TorsaCore_List_Node** outNext);
// -> the first node, unlinked, or null when the list is empty.
TorsaCore_List_Node* util_listPopFront(TorsaCore_List_Node* sentinel);
int32_t util_listCount(const TorsaCore_List_Node* sentinel);
TorsaCore_Result util_nodeClear(TorsaCore_List_Node* node);

void util_freePush(TorsaCore_Free_List* list, void* block);
