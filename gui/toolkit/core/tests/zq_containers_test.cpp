/*
 * Exercises the growing array and the ordered map through their public calls, and the map's tree
 * through a friend class that walks its private nodes. The walk folds broken parent links, red
 * nodes under red ones and uneven black heights into one recursive result, so a -1 from a deep
 * node reaches the root. The map case inserts the same 1000 keys in three orders, because each
 * order rebalances the tree differently while iteration must come out the same.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_array.h"
#include "gui/toolkit/core/zq_map.h"

// The map's friend, so outside the anonymous namespace: reads the tree the
// map keeps, to check the colour rules.
template <typename K, typename V>
class ZqMapInspector {
 public:
  using Node = typename ZqMap<K, V>::Node;
  // The black height below node, or -1 when a rule is broken.
  static int BlackHeight(const Node* node) {
    if (!node) return 1;
    if (node->left && node->left->parent != node) return -1;
    if (node->right && node->right->parent != node) return -1;
    if (node->red && ((node->left && node->left->red) || (node->right && node->right->red))) return -1;
    const int left = BlackHeight(node->left);
    const int right = BlackHeight(node->right);
    // Only left needs the sign test: once left is not negative, equality also rules out a right of
    // -1.
    if (left < 0 || left != right) return -1;
    // A red node passes its children's height on unchanged. A black leaf gives 2 and a red leaf 1,
    // since a null child counts as 1.
    return left + (node->red ? 0 : 1);
  }
  static bool Valid(const ZqMap<K, V>& map) {
    // An empty map passes: a null root skips the colour test and has black height 1.
    return (!map.root_ || !map.root_->red) && BlackHeight(map.root_) > 0;
  }
};

namespace {

TEST(ZqArray, GrowsByStepsOf32AndNeverShrinks) {
  ZqArray<int> a;
  EXPECT_EQ(a.Capacity(), 0);
  a.Add(1);
  EXPECT_EQ(a.Capacity(), 32);
  // One element is already in, so these 32 make 33, one more than the first block holds.
  for (int i = 1; i < 33; ++i) a.Add(i);
  EXPECT_EQ(a.Count(), 33);
  EXPECT_EQ(a.Capacity(), 64);
  while (!a.IsEmpty()) a.RemoveAt(0);
  EXPECT_EQ(a.Capacity(), 64);
  a.Clear();
  EXPECT_EQ(a.Capacity(), 64);
}

TEST(ZqArray, RemovalMovesLaterElementsDown) {
  ZqArray<std::string> a;  // owning elements, so that moves and destruction show under the sanitizers
  for (const char* s : {"a", "b", "c", "d"}) a.Add(s);
  a.RemoveAt(1);
  ASSERT_EQ(a.Count(), 3);
  EXPECT_EQ(a[0], "a");
  EXPECT_EQ(a[1], "c");
  EXPECT_EQ(a[2], "d");
  a.Insert(0, "z");
  // Index 4 equals the count here, so this inserts at the end, the last place allowed.
  a.Insert(4, "e");
  EXPECT_EQ(std::vector<std::string>(a.begin(), a.end()), (std::vector<std::string>{"z", "a", "c", "d", "e"}));
  EXPECT_EQ(a.IndexOf("d"), 3);
  EXPECT_EQ(a.IndexOf("q"), -1);
}

TEST(ZqArray, AddingAnElementOfItsOwnWhileGrowing) {
  ZqArray<std::string> a;
  // Fills the first block of 32 exactly, so that the next Add has to grow.
  for (int i = 0; i < 32; ++i) a.Add("element " + std::to_string(i));
  a.Add(a[5]);  // the block moves under the argument
  EXPECT_EQ(a[32], "element 5");
}

TEST(ZqArray, AccessAtOrPastTheCountThrows) {
  ZqArray<int*> a;
  EXPECT_THROW(a[0], ZqArray<int*>::OutOfBoundsException);
  a.Add(nullptr);
  EXPECT_NO_THROW(a[0]);
  EXPECT_THROW(a.Get(1), ZqArray<int*>::OutOfBoundsException);
  EXPECT_THROW(a[-1], ZqArray<int*>::OutOfBoundsException);
  EXPECT_THROW(a.RemoveAt(1), ZqArray<int*>::OutOfBoundsException);
  // Insert accepts the count itself as an index, so with one element 2 is the first to be refused.
  EXPECT_THROW(a.Insert(2, nullptr), ZqArray<int*>::OutOfBoundsException);
  try {
    a[7];
  } catch (const ZqArray<int*>::OutOfBoundsException& e) {
    EXPECT_EQ(e.Index(), 7);
  }
}

TEST(ZqMap, RefusesAPresentKey) {
  ZqMap<uint64_t, int> map;
  EXPECT_TRUE(map.Insert(7, 1));
  EXPECT_FALSE(map.Insert(7, 2));
  EXPECT_EQ(map.Count(), 1);
  EXPECT_EQ(*map.Find(7), 1);
  EXPECT_EQ(map.Find(8), nullptr);
}

TEST(ZqMap, IteratesInKeyOrderAndKeepsTheColourRules) {
  std::vector<uint64_t> keys(1000);
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = i * 3;
  for (const char* order : {"ascending", "descending", "shuffled"}) {
    SCOPED_TRACE(order);
    std::vector<uint64_t> inserted = keys;
    if (std::string(order) == "descending") std::reverse(inserted.begin(), inserted.end());
    // The fixed seed repeats the same shuffle from run to run with a given standard library.
    if (std::string(order) == "shuffled") std::shuffle(inserted.begin(), inserted.end(), std::mt19937(5));
    ZqMap<uint64_t, uint64_t> map;
    for (uint64_t k : inserted) ASSERT_TRUE(map.Insert(k, k + 1));
    // The inner parentheses keep the comma of the template arguments from splitting the macro's
    // argument.
    EXPECT_TRUE((ZqMapInspector<uint64_t, uint64_t>::Valid(map)));
    std::vector<uint64_t> seen;
    for (const auto& node : map) {
      EXPECT_EQ(node.value, node.key + 1);
      seen.push_back(node.key);
    }
    EXPECT_EQ(seen, keys);
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(map.begin(), map.end());
  }
}

}  // namespace
