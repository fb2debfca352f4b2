/*
 * Checks the registry that maps type ids to node descriptors, and creation of nodes through it.
 * The first test compares the registry with a fixed id list in both directions, so neither a
 * missing nor an extra type passes. The others create nodes from it and compare state sizes,
 * results and the fields that creation fills in. Each test builds a registry of its own and frees
 * it at the end.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/runtime/memory/id_map.h"
#include "engine/runtime/nodes/node.h"

namespace {

// Every node type id the engine knows.
const int32_t kValueTypes[] = {
    27, 20, 28, 21, 29, 24, 30, 25, 70, 69, 72, 71, 45, 44, 64, 62, 63, 61, 67, 68, 65, 66, 59,
    35, 36, 37, 38, 39, 40, 10, 11, 12, 13, 47, 48, 49, 79, 50, 41, 52, 80, 81, 82, 86, 87, 88,
    78, 42, 43, 73, 74, 53, 54, 55, 56, 102, 103, 4, 3, 6, 7, 101, 31, 32, 33, 34, 75, 76, 77,
    46, 60, 57, 93, 94,
    // timed
    22, 23, 26, 51, 58, 89, 90, 91, 92, 95,
    // graph bridges and tempo sources
    1, 2, 15, 16, 17, 83, 84, 85,
};

TEST(NodeRegistry, HoldsEveryTypeUnderItsId) {
  TorsaCore_Id_Map registry;
  ASSERT_EQ(node_buildRegistry(&registry), 0);
  std::set<int32_t> ids;
  for (int32_t id : kValueTypes) {
    const TorsaCore_Node_Desc* desc = node_findType(&registry, id);
    ASSERT_NE(desc, nullptr) << id;
    EXPECT_EQ(desc->typeId, id);
    // The graph event listener only listens.
    if (id != 2) {
      EXPECT_NE(desc->receive, nullptr) << id;
    }
    EXPECT_NE(desc->create, nullptr) << id;
    // Zero is a valid size: types 47, 79 and 50 keep no state at all.
    EXPECT_GT(desc->stateBytes + 1, 0u);
    ids.insert(id);
  }
  // A set drops duplicates, so an id listed twice in kValueTypes would leave this count short.
  EXPECT_EQ(ids.size(), static_cast<size_t>(TORSACORE_NODE_TYPE_COUNT));

  // The registry holds nothing else.
  TorsaCore_Id_Map_Iter it;
  util_mapIterBegin(&registry, &it);
  void* value;
  size_t count = 0;
  while (util_mapIterNext(&registry, &it, &value)) {
    ++count;
    // Each entry must be a listed id. Together with the equal counts below, this rules out types
    // that the list does not know.
    EXPECT_EQ(ids.count(static_cast<TorsaCore_Node_Desc*>(value)->typeId), 1u);
  }
  EXPECT_EQ(count, ids.size());
  node_freeRegistry(&registry);
}

TEST(NodeRegistry, CreateLooksTheTypeUp) {
  TorsaCore_Id_Map registry;
  ASSERT_EQ(node_buildRegistry(&registry), 0);
  uint32_t state[4] = {};
  TorsaCore_Node node{};
  node.state = state;
  TorsaCore_Node_Env env{nullptr, 10, 0, 0, nullptr};
  // Neither 5 nor 1000 is in kValueTypes. The lookup fails before the node is written to, which
  // the null receive confirms.
  EXPECT_EQ(node_create(&registry, &node, 5, 0, nullptr, &env, 0), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(node_create(&registry, &node, 1000, 0, nullptr, &env, 0), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(node.receive, nullptr) << "a refused type leaves the node alone";

  const uint32_t right = 0x40a00000;  // 5.0f
  // One argument word is passed, as a raw bit pattern, and it ends up in state[1]. The result 12
  // is less than the 16 bytes the type reserves, and the final 1 becomes node.flags.
  EXPECT_EQ(node_create(&registry, &node, 27, 1, &right, &env, 1), 12);
  EXPECT_EQ(node.env, &env);
  EXPECT_EQ(node.flags, 1);
  EXPECT_EQ(state[1], right);
  EXPECT_NE(node.receive, nullptr);
  EXPECT_NE(node.writeState, nullptr);
  EXPECT_EQ(node.destroy, nullptr);
  node_freeRegistry(&registry);
}

}  // namespace

namespace {

// What each type reserves and what create reports with no arguments (-1
// where arguments are required).
struct Sizes {
  int32_t id;
  uint64_t stateBytes;
  int32_t createdWithoutArgs;
};

// The two sizes may differ: type 27 reserves 16 bytes but reports 12, and type 31 reserves 8 and
// reports 0. Not every id has a row; type 28, for one, is left out.
const Sizes kSizes[] = {
    {27, 16, 12},  {20, 16, 12},  {59, 16, 12},  {36, 8, 8},    {39, 8, 8},    {10, 8, 8},
    {12, 8, 4},    {47, 0, 0},    {79, 0, 0},    {50, 0, 0},    {41, 8, 0},    {52, 8, 0},
    {80, 8, 8},    {81, 8, 8},    {86, 8, -1},   {87, 8, 0},    {78, 8, 0},    {42, 16, 16},
    {73, 24, 20},  {53, 24, 24},  {55, 40, 40},  {102, 72, 72}, {4, 40, 40},   {3, 48, 44},
    {6, 48, 48},   {7, 128, 124}, {101, 264, 260}, {31, 8, 0},  {75, 8, 0},    {46, 16, 0},
    {60, 16, 16},  {57, 40, 40},  {93, 16, 16},  {94, 16, 16},  {1, 16, 0},    {2, 48, -1},
    {15, 24, -1},  {83, 648, 648}, {84, 72, 72}, {85, 72, 72},  {22, 88, 88},  {23, 88, 88},
    {26, 80, 0},   {51, 64, 0},   {58, 80, 80},  {89, 88, 88},  {90, 112, 112}, {91, 112, 0},
    {92, 88, 88},  {95, 88, 0},
};

TEST(NodeRegistry, StateSizesAndCreationResults) {
  TorsaCore_Id_Map registry;
  ASSERT_EQ(node_buildRegistry(&registry), 0);
  TorsaCore_Node_Env env{nullptr, 10, 0, 0, nullptr};
  for (const Sizes& s : kSizes) {
    const TorsaCore_Node_Desc* desc = node_findType(&registry, s.id);
    ASSERT_NE(desc, nullptr) << s.id;
    EXPECT_EQ(desc->stateBytes, s.stateBytes) << s.id;
    // Fresh and zeroed for each row, so nothing carries over from the type before. The largest row
    // needs 648 bytes.
    alignas(16) uint8_t state[1024] = {};
    TorsaCore_Node node{};
    node.state = state;
    EXPECT_EQ(node_create(&registry, &node, s.id, 0, nullptr, &env, 0), s.createdWithoutArgs)
        << s.id;
    // Runs for the rows where create returned -1 as well.
    node_destroy(&node);
  }
  node_freeRegistry(&registry);
}

}  // namespace
