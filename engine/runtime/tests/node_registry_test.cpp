#include <gtest/gtest.h>

#include <set>

#include "engine/runtime/id_map.h"
#include "engine/runtime/node.h"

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
    EXPECT_GT(desc->stateBytes + 1, 0u);
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), static_cast<size_t>(TORSACORE_NODE_TYPE_COUNT));

  // The registry holds nothing else.
  TorsaCore_Id_Map_Iter it;
  util_mapIterBegin(&registry, &it);
  void* value;
  size_t count = 0;
  while (util_mapIterNext(&registry, &it, &value)) {
    ++count;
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
  EXPECT_EQ(node_create(&registry, &node, 5, 0, nullptr, &env, 0), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(node_create(&registry, &node, 1000, 0, nullptr, &env, 0), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(node.receive, nullptr) << "a refused type leaves the node alone";

  const uint32_t right = 0x40a00000;  // 5.0f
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
