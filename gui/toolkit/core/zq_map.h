// ZqMap<K, V>: the toolkit's ordered map, a red-black tree of heap nodes,
// one per key. Insertion refuses a key that is present; iteration visits
// the entries in key order. Entries are not removed one by one: a map is
// cleared or deleted whole.
#pragma once

#include <cstdint>
#include <utility>

template <typename K, typename V>
class ZqMap {
 public:
  struct Node {
    Node(const K& k, const V& v, Node* up) : key(k), value(v), parent(up) {}
    K key;
    V value;
    Node* left = nullptr;
    Node* right = nullptr;
    Node* parent = nullptr;
    bool red = true;
  };

  // In key order; dereferences to the node, whose key must not be changed.
  class Iterator {
   public:
    explicit Iterator(Node* node) : node_(node) {}
    Node& operator*() const { return *node_; }
    Node* operator->() const { return node_; }
    Iterator& operator++() {
      node_ = Successor(node_);
      return *this;
    }
    friend bool operator==(const Iterator&, const Iterator&) = default;

   private:
    Node* node_;
  };

  ZqMap() = default;
  ZqMap(const ZqMap&) = delete;
  ZqMap& operator=(const ZqMap&) = delete;
  ~ZqMap() { Clear(); }

  int32_t Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }

  // False, with the map unchanged, when key is present.
  bool Insert(const K& key, const V& value) {
    Node* up = nullptr;
    Node** link = &root_;
    while (*link) {
      up = *link;
      if (key < up->key) {
        link = &up->left;
      } else if (up->key < key) {
        link = &up->right;
      } else {
        return false;
      }
    }
    Node* node = new Node(key, value, up);
    *link = node;
    ++count_;
    Rebalance(node);
    return true;
  }

  V* Find(const K& key) {
    Node* node = root_;
    while (node) {
      if (key < node->key) {
        node = node->left;
      } else if (node->key < key) {
        node = node->right;
      } else {
        return &node->value;
      }
    }
    return nullptr;
  }
  const V* Find(const K& key) const { return const_cast<ZqMap*>(this)->Find(key); }

  void Clear() {
    Destroy(root_);
    root_ = nullptr;
    count_ = 0;
  }

  Iterator begin() const { return Iterator(Leftmost(root_)); }
  Iterator end() const { return Iterator(nullptr); }

 private:
  static Node* Leftmost(Node* node) {
    while (node && node->left) node = node->left;
    return node;
  }
  static Node* Successor(Node* node) {
    if (node->right) return Leftmost(node->right);
    Node* up = node->parent;
    while (up && node == up->right) {
      node = up;
      up = up->parent;
    }
    return up;
  }
  // The depth of a red-black tree stays below 2 log2(count + 1), so the
  // recursion is shallow.
  static void Destroy(Node* node) {
    if (!node) return;
    Destroy(node->left);
    Destroy(node->right);
    delete node;
  }

  void RotateLeft(Node* x) {
    Node* y = x->right;
    x->right = y->left;
    if (y->left) y->left->parent = x;
    Replace(x, y);
    y->left = x;
    x->parent = y;
  }
  void RotateRight(Node* x) {
    Node* y = x->left;
    x->left = y->right;
    if (y->right) y->right->parent = x;
    Replace(x, y);
    y->right = x;
    x->parent = y;
  }
  // Puts y where x hangs.
  void Replace(Node* x, Node* y) {
    y->parent = x->parent;
    if (!x->parent) {
      root_ = y;
    } else if (x == x->parent->left) {
      x->parent->left = y;
    } else {
      x->parent->right = y;
    }
  }

  // Restores the colour rules after a red leaf was hung under a node.
  void Rebalance(Node* node) {
    while (node->parent && node->parent->red) {
      Node* parent = node->parent;
      Node* grand = parent->parent;  // a red parent is never the root
      const bool parentIsLeft = parent == grand->left;
      Node* uncle = parentIsLeft ? grand->right : grand->left;
      if (uncle && uncle->red) {
        parent->red = false;
        uncle->red = false;
        grand->red = true;
        node = grand;
        continue;
      }
      if (parentIsLeft) {
        if (node == parent->right) {
          RotateLeft(parent);
          node = parent;
          parent = node->parent;
        }
        parent->red = false;
        grand->red = true;
        RotateRight(grand);
      } else {
        if (node == parent->left) {
          RotateRight(parent);
          node = parent;
          parent = node->parent;
        }
        parent->red = false;
        grand->red = true;
        RotateLeft(grand);
      }
    }
    root_->red = false;
  }

  Node* root_ = nullptr;
  int32_t count_ = 0;

  template <typename, typename>
  friend class ZqMapInspector;  // tests check the colour rules
};
