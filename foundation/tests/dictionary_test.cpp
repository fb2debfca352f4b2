#include "foundation/qv_dictionary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "foundation/qv_string.h"

namespace {

typedef QvDictionary<uint32_t, uint32_t> Dict;
typedef Dict::Node Node;

// Checks the search order, the parent links and the red-black rules below
// node. -> the black height (missing children count 1), or -1 after a fault
int CheckSubtree(const Node* node, const Node* parent, int depth, int* maxDepth, uint32_t* count) {
  if (node == nullptr) return 1;
  ++*count;
  if (depth > *maxDepth) *maxDepth = depth;
  EXPECT_EQ(node->parent, parent);
  EXPECT_TRUE(node->left == nullptr || !(node->key < node->left->key));
  EXPECT_TRUE(node->right == nullptr || !(node->right->key < node->key));
  const uint32_t colour = Dict::Colour(node);
  EXPECT_TRUE(colour == 0 || colour == 1);
  if (colour == 1) {
    EXPECT_EQ(Dict::Colour(node->left), 0u) << "red child under red " << node->key;
    EXPECT_EQ(Dict::Colour(node->right), 0u) << "red child under red " << node->key;
  }
  const int left = CheckSubtree(node->left, node, depth + 1, maxDepth, count);
  const int right = CheckSubtree(node->right, node, depth + 1, maxDepth, count);
  EXPECT_EQ(left, right) << "black heights differ under " << node->key;
  if (left != right || left < 0) return -1;
  return left + (colour == 0 ? 1 : 0);
}

void CheckTree(const Dict& d, uint32_t expectedCount) {
  int height = 0;
  uint32_t count = 0;
  if (d.GetRoot() != nullptr) {
    EXPECT_EQ(Dict::Colour(d.GetRoot()), 0u);
    EXPECT_GE(CheckSubtree(d.GetRoot(), nullptr, 1, &height, &count), 0);
  }
  EXPECT_EQ(count, expectedCount);
  EXPECT_EQ(d.GetCount(), expectedCount);
  EXPECT_LE(height, 2 * std::log2(static_cast<double>(count) + 1) + 1e-9);
}

std::vector<std::pair<uint32_t, uint32_t>> Entries(const Dict& d) {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (Node* n = d.First(); n != nullptr; n = Dict::Next(n)) out.emplace_back(n->key, n->value);
  return out;
}

TEST(QvDictionary, AscendingInsertsStayBalancedAndWalkInOrder) {
  Dict d;
  for (uint32_t k = 1; k <= 1000; ++k) d.Insert(k, k * 10);
  CheckTree(d, 1000);
  uint32_t expect = 1;
  for (Node* n = d.First(); n != nullptr; n = Dict::Next(n)) {
    EXPECT_EQ(n->key, expect);
    EXPECT_EQ(n->value, expect * 10);
    ++expect;
  }
  EXPECT_EQ(expect, 1001u);
  EXPECT_EQ(*d.Find(777), 7770u);
  EXPECT_EQ(d.Find(0), nullptr);
  EXPECT_EQ(d.FindNode(1001), nullptr);
}

// Random inserts and removes against std::multimap, which also keeps equal
// keys in insertion order; each removal must hand back the node holding the
// entry that followed the removed one.
TEST(QvDictionary, RandomOperationsMatchAMultimap) {
  std::mt19937 random(12345);
  Dict d;
  std::multimap<uint32_t, uint32_t> oracle;
  uint32_t serial = 0;
  for (int op = 0; op < 100000; ++op) {
    const uint32_t key = random() % 5000;
    const bool insert = oracle.empty() || random() % 100 < (op < 50000 ? 60 : 40);
    if (insert) {
      d.Insert(key, serial);
      oracle.emplace(key, serial);
      ++serial;
    } else {
      Node* node = d.FindNode(key);
      auto range = oracle.equal_range(key);
      if (node == nullptr) {
        ASSERT_EQ(range.first, range.second) << "key " << key << " lost";
        continue;
      }
      auto it = range.first;
      while (it != range.second && it->second != node->value) ++it;
      ASSERT_NE(it, range.second) << "entry " << key << "/" << node->value << " not in the oracle";
      auto after = oracle.erase(it);
      Node* following = d.RemoveNode(node);
      if (after == oracle.end()) {
        ASSERT_EQ(following, nullptr);
      } else {
        ASSERT_NE(following, nullptr);
        ASSERT_EQ(following->key, after->first);
        ASSERT_EQ(following->value, after->second);
      }
    }
    if (op % 5000 == 0) {
      CheckTree(d, static_cast<uint32_t>(oracle.size()));
      ASSERT_EQ(Entries(d), (std::vector<std::pair<uint32_t, uint32_t>>(oracle.begin(), oracle.end())));
    }
  }
  CheckTree(d, static_cast<uint32_t>(oracle.size()));
  ASSERT_EQ(Entries(d), (std::vector<std::pair<uint32_t, uint32_t>>(oracle.begin(), oracle.end())));
  // Emptying through RemoveNode from the first entry walks the whole tree.
  uint32_t left = static_cast<uint32_t>(oracle.size());
  for (Node* n = d.First(); n != nullptr; --left) n = d.RemoveNode(n);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(d.GetRoot(), nullptr);
}

TEST(QvDictionary, RemovalCases) {
  {
    // A three-node tree: removing the root returns the node now holding
    // the former root's successor.
    Dict d;
    d.Insert(2, 20);
    d.Insert(1, 10);
    d.Insert(3, 30);
    Node* following = d.RemoveNode(d.GetRoot());
    ASSERT_NE(following, nullptr);
    EXPECT_EQ(following->key, 3u);
    EXPECT_EQ(following->value, 30u);
    CheckTree(d, 2);
  }
  {
    // A leaf that is a right child: the next larger key, not its parent.
    Dict d;
    for (uint32_t k : {20u, 10u, 30u, 5u, 15u}) d.Insert(k, k);
    Node* leaf = d.FindNode(15);
    ASSERT_EQ(leaf->parent->right, leaf);
    Node* following = d.RemoveNode(leaf);
    ASSERT_NE(following, nullptr);
    EXPECT_EQ(following->key, 20u);
    CheckTree(d, 4);
  }
  {
    // Black leaves go through the placeholder, which must not stay behind.
    Dict d;
    for (uint32_t k = 1; k <= 7; ++k) d.Insert(k, k);
    Node* leaf = d.FindNode(1);
    ASSERT_EQ(Dict::Colour(leaf), 0u);
    EXPECT_EQ(d.RemoveNode(leaf)->key, 2u);
    CheckTree(d, 6);
    EXPECT_EQ(Entries(d).front().first, 2u);
  }
  {
    Dict d;
    d.Insert(1, 1);
    EXPECT_EQ(d.RemoveNode(d.GetRoot()), nullptr);
    EXPECT_EQ(d.GetRoot(), nullptr);
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_FALSE(d.Remove(1));
  }
}

TEST(QvDictionary, EqualKeysKeepInsertionOrderAndCopiesKeepTheFirst) {
  Dict d;
  d.Insert(5, 1);
  d.Insert(5, 2);
  d.Insert(4, 0);
  d.Insert(5, 3);
  EXPECT_EQ(Entries(d), (std::vector<std::pair<uint32_t, uint32_t>>{{4, 0}, {5, 1}, {5, 2}, {5, 3}}));
  Dict copy(d);
  EXPECT_EQ(Entries(copy), (std::vector<std::pair<uint32_t, uint32_t>>{{4, 0}, {5, 1}}));
  Dict assigned;
  assigned.Insert(9, 9);
  assigned = d;
  EXPECT_EQ(Entries(assigned), Entries(copy));
  CheckTree(assigned, 2);
}

TEST(QvDictionary, LookupsThatCreateInsertOnce) {
  QvDictionary<uint32_t, int> d;
  int& a = d.GetOrInsert(7);
  EXPECT_EQ(a, 0);
  a = 42;
  EXPECT_EQ(&d.GetOrInsert(7), &a);
  EXPECT_EQ(d.FindOrAdd(7, 1), 42);
  EXPECT_EQ(d.FindOrAdd(8, 1), 1);
  EXPECT_EQ(d.GetCount(), 2u);
  d.RemoveAll();
  EXPECT_EQ(d.GetCount(), 0u);
}

TEST(QvDictionary, StringKeysOrderByCharactersAndMatchByBytes) {
  QvDictionary<QvString, QvString> d;
  for (const char* k : {"zeta", "alpha", "Mu", "alphabet", "", "\xC3\xA9"})
    d.FindOrAdd(QvString(k), QvString(k));
  std::vector<std::string> keys;
  for (auto* n = d.First(); n != nullptr; n = d.Next(n)) keys.emplace_back(n->key.CStr());
  EXPECT_EQ(keys, (std::vector<std::string>{"", "Mu", "alpha", "alphabet", "zeta", "\xC3\xA9"}));
  EXPECT_NE(d.FindNode(QvString("alpha")), nullptr);
  EXPECT_EQ(d.FindNode(QvString("Alpha")), nullptr);
  EXPECT_NE(d.FindNode(QvString()), nullptr);  // the null string equals ""
  EXPECT_TRUE(d.Remove(QvString("Mu")));
  EXPECT_EQ(d.GetCount(), 5u);
}

TEST(QvDictionary, PointerKeysOrderByAddressAndValuesAreNotDeleted) {
  int objects[4] = {};
  QvDictionary<int*, int*> d;
  for (int i : {2, 0, 3, 1}) d.Insert(&objects[i], &objects[i]);
  int expect = 0;
  for (auto* n = d.First(); n != nullptr; n = d.Next(n)) EXPECT_EQ(n->key, &objects[expect++]);
  d.RemoveAll();  // frees the nodes only
}

// The base level stays an unbalanced search tree with the same removal
// results.
TEST(QvDictionary, BinaryBaseLevelOnlyAttaches) {
  BinaryTreeBase<uint32_t, uint32_t> tree;
  for (uint32_t k = 1; k <= 5; ++k) tree.InsertNode(tree.CreateNode(k, k));
  uint32_t depth = 0;
  for (auto* n = tree.GetRoot(); n != nullptr; n = n->right) ++depth;
  EXPECT_EQ(depth, 5u);
  EXPECT_EQ(tree.RemoveNode(tree.FindNode(3))->key, 4u);
  EXPECT_EQ(tree.RemoveNode(tree.GetRoot())->key, 2u);
  EXPECT_EQ(tree.GetCount(), 3u);
  // Through a base pointer the red-black forms run.
  QvDictionary<uint32_t, uint32_t> d;
  BinaryTreeBase<uint32_t, uint32_t>& base = d;
  for (uint32_t k = 1; k <= 64; ++k) base.InsertNode(base.CreateNode(k, k));
  CheckTree(d, 64);
}

}  // namespace
