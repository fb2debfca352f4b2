/*
 * Exercises a map from 32-bit ids to pointers, built as a tree of 16-way nodes that consumes the
 * key four bits at a time. The root node sits inside the map object; deeper nodes are carved one
 * after another from memory the caller supplies, by moving a cursor from start towards end. The
 * tests therefore look at lookups and cursor movement together: a result can be right while the
 * map has spent nodes it should not have. Iteration depends on the same layout, as it reads the
 * root and then the arena in order.
 */
#include "engine/runtime/memory/id_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A map over an arena of a given number of nodes, with a few distinct
// values to store.
struct MapFixture {
  // The map keeps raw pointers into the vector, so the arena must not be resized after this, and a
  // copied fixture would still point at the first one's nodes. The size is passed in bytes, not
  // nodes.
  explicit MapFixture(int nodes) : arena(nodes) {
    util_mapInit(&map, arena.data(), arena.size() * sizeof(TorsaCore_Id_Map_Node));
  }
  // Both are node pointers, so the difference counts nodes, not bytes. The root is not included
  // because it is not in the arena.
  int carved() const { return static_cast<int>(map.cursor - map.start); }

  std::vector<TorsaCore_Id_Map_Node> arena;
  TorsaCore_Id_Map map;
  int values[8] = {};
};

TEST(EngineIdMap, InitPointsCursorAndStartAtTheArenaAndClearsTheRoot) {
  std::vector<unsigned char> arena(51200);
  TorsaCore_Id_Map map;
  // Junk in every byte first, so the null checks below pass only if init really clears the root.
  std::memset(&map, 0x5A, sizeof map);
  ASSERT_EQ(util_mapInit(&map, arena.data(), arena.size()), 0);
  EXPECT_EQ(static_cast<void*>(map.start), arena.data());
  EXPECT_EQ(map.cursor, map.start);
  // 51200 bytes divided by 256 per node gives 200.
  EXPECT_EQ(map.end - map.start, 200);  // the block registry's arena
  for (const TorsaCore_Id_Map_Entry& e : map.root.entries) {
    EXPECT_EQ(e.child, nullptr);
    EXPECT_EQ(e.value, nullptr);
  }
  // Sixteen entries of two 8-byte pointers each; the count of 200 above rests on this size.
  EXPECT_EQ(sizeof(TorsaCore_Id_Map_Node), 256u);
}

TEST(EngineIdMap, KeysDescendFromTheLowestDigitUp) {
  MapFixture f(8);
  TorsaCore_Id_Map& map = f.map;
  int* v = f.values;
  ASSERT_EQ(util_mapInsert(&map, &map.root, 5, &v[0]), 0);
  ASSERT_EQ(util_mapInsert(&map, &map.root, 0x25, &v[1]), 0);
  // The digits of 0x205 from the lowest up are 5, 0, 2, so it shares the first node with 0x25 (5,
  // 2) and needs one more below entry 0.
  ASSERT_EQ(util_mapInsert(&map, &map.root, 0x205, &v[2]), 0);

  EXPECT_EQ(map.root.entries[5].value, &v[0]);
  TorsaCore_Id_Map_Node* under5 = map.root.entries[5].child;
  ASSERT_EQ(under5, map.start);
  EXPECT_EQ(under5->entries[2].value, &v[1]);
  TorsaCore_Id_Map_Node* under50 = under5->entries[0].child;
  ASSERT_EQ(under50, map.start + 1);
  EXPECT_EQ(under50->entries[2].value, &v[2]);
  EXPECT_EQ(f.carved(), 2);

  EXPECT_EQ(util_mapGet(&map, 5), &v[0]);
  EXPECT_EQ(util_mapGet(&map, 0x25), &v[1]);
  EXPECT_EQ(util_mapGet(&map, 0x205), &v[2]);
  EXPECT_EQ(util_mapFind(0x205, &map.root), &v[2]);
  // The registries' lookup: first level by the low digit, then the rest.
  EXPECT_EQ(util_mapFind(0x205 >> 4, map.root.entries[0x205 & 15].child), &v[2]);
  // Digit 2 occurs in stored keys, but only at deeper levels; the root's entry 2 is empty. 0x20
  // stops at root entry 0, which has no child.
  EXPECT_EQ(util_mapGet(&map, 0x2), nullptr);
  EXPECT_EQ(util_mapGet(&map, 0x20), nullptr);
}

TEST(EngineIdMap, FindOfAMissingKeyCarvesNothing) {
  MapFixture f(8);
  ASSERT_EQ(util_mapInsert(&f.map, &f.map.root, 0x25, &f.values[0]), 0);
  ASSERT_EQ(f.carved(), 1);
  // The keys fail at different points: 0x35 reaches the carved node and finds no value, 0x135
  // finds no child there, and the other two already stop at an empty root entry.
  for (uint32_t key : {0x35u, 0x135u, 0x6u, 0xFFFFFFFFu}) {
    EXPECT_EQ(util_mapGet(&f.map, key), nullptr) << std::hex << key;
  }
  // A null node counts as an empty tree, so the child of an unused entry can be passed in
  // unchecked.
  EXPECT_EQ(util_mapFind(0x3, nullptr), nullptr);
  EXPECT_EQ(f.carved(), 1);
}

TEST(EngineIdMap, RepeatedKeyTakesTheNewValue) {
  MapFixture f(4);
  ASSERT_EQ(util_mapInsert(&f.map, &f.map.root, 0x123, &f.values[0]), 0);
  ASSERT_EQ(util_mapInsert(&f.map, &f.map.root, 0x123, &f.values[1]), 0);
  EXPECT_EQ(util_mapGet(&f.map, 0x123), &f.values[1]);
  // Digits 3, 2, 1 need two nodes below the root; the second insert walks the same path and carves
  // none.
  EXPECT_EQ(f.carved(), 2);
}

TEST(EngineIdMap, LargestKeyUsesSevenLevels) {
  // Eight hex digits, the first held by the root, leave seven nodes to carve, so this arena fits
  // exactly.
  MapFixture f(7);
  ASSERT_EQ(util_mapInsert(&f.map, &f.map.root, 0xFFFFFFFFu, &f.values[0]), 0);
  EXPECT_EQ(f.carved(), 7);
  EXPECT_EQ(util_mapGet(&f.map, 0xFFFFFFFFu), &f.values[0]);
  // Seven digits end at the sixth carved node, whose entry 15 has a child but no value.
  EXPECT_EQ(util_mapGet(&f.map, 0x0FFFFFFFu), nullptr);
}

std::vector<void*> iterate(TorsaCore_Id_Map* map) {
  std::vector<void*> seen;
  TorsaCore_Id_Map_Iter it;
  util_mapIterBegin(map, &it);
  // Starts as a non-null pointer so that the null check after the loop proves the last call wrote
  // to it.
  void* value = &it;
  while (util_mapIterNext(map, &it, &value)) seen.push_back(value);
  EXPECT_EQ(value, nullptr);
  // The end is sticky.
  value = &it;
  EXPECT_FALSE(util_mapIterNext(map, &it, &value));
  EXPECT_EQ(value, nullptr);
  return seen;
}

TEST(EngineIdMap, IterationVisitsTheRootThenNodesInCarvingOrder) {
  MapFixture f(8);
  TorsaCore_Id_Map& map = f.map;
  int* v = f.values;
  ASSERT_EQ(util_mapInsert(&map, &map.root, 0x21, &v[1]), 0);
  ASSERT_EQ(util_mapInsert(&map, &map.root, 1, &v[0]), 0);
  // Both keys use root entry 1: its value belongs to key 1 and its child leads to 0x21. The root's
  // value comes first although it was inserted second.
  EXPECT_EQ(iterate(&map), (std::vector<void*>{&v[0], &v[1]}));

  // Carving order, not key order: the root's 0xF first, then 0x31 (its node
  // was carved first), then 0x12, and 0x531 last: its node, below 0x31's,
  // was carved after 0x12's.
  MapFixture g(8);
  int* w = g.values;
  ASSERT_EQ(util_mapInsert(&g.map, &g.map.root, 0x31, &w[0]), 0);
  ASSERT_EQ(util_mapInsert(&g.map, &g.map.root, 0x12, &w[1]), 0);
  ASSERT_EQ(util_mapInsert(&g.map, &g.map.root, 0x531, &w[2]), 0);
  ASSERT_EQ(util_mapInsert(&g.map, &g.map.root, 0xF, &w[3]), 0);
  EXPECT_EQ(iterate(&g.map), (std::vector<void*>{&w[3], &w[0], &w[1], &w[2]}));
}

TEST(EngineIdMap, IterationOfAnEmptyMapEndsAtOnce) {
  TorsaCore_Id_Map map;
  ASSERT_EQ(util_mapInit(&map, nullptr, 0), 0);
  EXPECT_TRUE(iterate(&map).empty());
}

TEST(EngineIdMap, InsertBeyondTheArenaIsRefusedAndChangesNothing) {
  MapFixture f(2);
  TorsaCore_Id_Map& map = f.map;
  int* v = f.values;
  ASSERT_EQ(util_mapInsert(&map, &map.root, 0x25, &v[0]), 0);
  ASSERT_EQ(util_mapInsert(&map, &map.root, 0x205, &v[1]), 0);
  ASSERT_EQ(f.carved(), 2);

  // Byte copies of the map and the arena reveal a moved cursor or a child link left behind by a
  // refused insert, which lookups alone might miss.
  std::vector<unsigned char> before(sizeof map);
  std::memcpy(before.data(), &map, sizeof map);
  const std::vector<TorsaCore_Id_Map_Node> arenaBefore = f.arena;
  // 0x3456 needs three new nodes; 0x2005 needs one below an existing path;
  // 0x17 needs one under an empty root entry.
  for (uint32_t key : {0x3456u, 0x2005u, 0x17u}) {
    EXPECT_EQ(util_mapInsert(&map, &map.root, key, &v[2]), TORSACORE_E_NO_ROOM) << std::hex << key;
    EXPECT_EQ(util_mapGet(&map, key), nullptr);
  }
  EXPECT_EQ(std::memcmp(before.data(), &map, sizeof map), 0);
  EXPECT_EQ(std::memcmp(arenaBefore.data(), f.arena.data(), f.arena.size() * sizeof f.arena[0]), 0);
  EXPECT_EQ(util_mapNewNode(&map), nullptr);

  // Keys that need no new node still go in: root slots and existing paths.
  EXPECT_EQ(util_mapInsert(&map, &map.root, 0x7, &v[3]), 0);
  // Digits 5, 0, 3 end in entry 3 of the node already carved for 0x205.
  EXPECT_EQ(util_mapInsert(&map, &map.root, 0x305, &v[4]), 0);
  EXPECT_EQ(util_mapGet(&map, 0x7), &v[3]);
  EXPECT_EQ(util_mapGet(&map, 0x305), &v[4]);
  EXPECT_EQ(util_mapGet(&map, 0x205), &v[1]);
}

TEST(EngineIdMap, ArenaSizeCountsWholeNodesOnly) {
  std::vector<TorsaCore_Id_Map_Node> arena(2);
  TorsaCore_Id_Map map;
  int value = 0;
  // One byte short of two nodes: room for one.
  ASSERT_EQ(util_mapInit(&map, arena.data(), 2 * sizeof(TorsaCore_Id_Map_Node) - 1), 0);
  EXPECT_EQ(util_mapInsert(&map, &map.root, 0x11, &value), 0);
  // 0x11 took the only node, under root entry 1; 0x12 would need another under entry 2.
  EXPECT_EQ(util_mapInsert(&map, &map.root, 0x12, &value), TORSACORE_E_NO_ROOM);
  // No arena at all: only keys below 16.
  ASSERT_EQ(util_mapInit(&map, nullptr, 0), 0);
  EXPECT_EQ(util_mapInsert(&map, &map.root, 0xF, &value), 0);
  EXPECT_EQ(util_mapInsert(&map, &map.root, 0x10, &value), TORSACORE_E_NO_ROOM);
  EXPECT_EQ(util_mapGet(&map, 0xF), &value);
}

TEST(EngineIdMap, NewNodesComeZeroedFromTheCursor) {
  std::vector<TorsaCore_Id_Map_Node> arena(2);
  // A carved node must not show what the memory held before, since a leftover non-null word would
  // read as a child or a value.
  std::memset(arena.data(), 0xEE, arena.size() * sizeof arena[0]);
  TorsaCore_Id_Map map;
  ASSERT_EQ(util_mapInit(&map, arena.data(), arena.size() * sizeof arena[0]), 0);
  TorsaCore_Id_Map_Node* node = util_mapNewNode(&map);
  ASSERT_EQ(node, &arena[0]);
  EXPECT_EQ(map.cursor, &arena[1]);
  for (const TorsaCore_Id_Map_Entry& e : node->entries) {
    EXPECT_EQ(e.child, nullptr);
    EXPECT_EQ(e.value, nullptr);
  }
}

}  // namespace
