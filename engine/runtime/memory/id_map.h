// Integer-keyed map: a 16-way trie over the key's 4-bit digits, lowest digit
// first. Nodes are carved one after another from an arena the owner supplies
// and never freed one by one; the owner frees the arena. The engine's block
// and control-node registries are such maps, built once at start-up and
// read-only afterwards. No locking.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

struct TorsaCore_Id_Map_Node;

struct TorsaCore_Id_Map_Entry {
  TorsaCore_Id_Map_Node* child;
  void* value;  // null: no key ends here
};

struct TorsaCore_Id_Map_Node {
  TorsaCore_Id_Map_Entry entries[16];
};

struct TorsaCore_Id_Map {
  TorsaCore_Id_Map_Node root;
  TorsaCore_Id_Map_Node* cursor;  // where the next node is carved
  TorsaCore_Id_Map_Node* start;   // the first node carved
  TorsaCore_Id_Map_Node* end;     // one past the last node the arena holds
};

struct TorsaCore_Id_Map_Iter {
  TorsaCore_Id_Map_Node* node;  // null once the walk is over
  int32_t index;                // next entry of node to look at, 0..16
};

// The arena holds arenaBytes bytes; the nodes that fit in it are all the map
// can ever carve. -> 0, or TORSACORE_E_BAD_ARG for a null map.
TorsaCore_Result util_mapInit(TorsaCore_Id_Map* map, void* arena, uint64_t arenaBytes);
// -> one zeroed node from the arena, or null when the arena is spent.
TorsaCore_Id_Map_Node* util_mapNewNode(TorsaCore_Id_Map* map);
// Stores value under key, descending from node (normally &map->root) and
// carving the children it lacks; a repeated key gets the new value.
// -> 0; TORSACORE_E_NO_ROOM, with nothing carved or stored, when the arena
// cannot hold the nodes the key needs; TORSACORE_E_BAD_ARG for null records.
TorsaCore_Result util_mapInsert(TorsaCore_Id_Map* map, TorsaCore_Id_Map_Node* node, uint32_t key,
                                void* value);
// -> the value under key below node, or null. Carves nothing.
void* util_mapFind(uint32_t key, const TorsaCore_Id_Map_Node* node);
// -> the value under key from the map's root, or null.
void* util_mapGet(const TorsaCore_Id_Map* map, uint32_t key);
void util_mapIterBegin(TorsaCore_Id_Map* map, TorsaCore_Id_Map_Iter* iter);
// Visits the root's entries, then every carved node in carving order, so the
// values come in no key order. -> true with the next non-null value; false
// with *outValue null once every entry has been seen.
bool util_mapIterNext(const TorsaCore_Id_Map* map, TorsaCore_Id_Map_Iter* iter, void** outValue);
