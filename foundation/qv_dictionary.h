// QvDictionary<K, V>: the ordered map, a red-black tree of heap nodes, one
// node per entry. Equal keys may coexist (each insertion goes to the right of
// its equals, so a walk meets them in insertion order); the lookups that
// create (GetOrInsert, FindOrAdd) keep one entry per key. Lookups allocate
// nothing, so a dictionary that is only read may be read on the audio thread.
//
// Three levels, each overriding the node operations of the one below:
// BinaryTreeBase (unbalanced search tree), RedBlackTreeBase (the colour
// rules) and QvDictionary (lookups that create, copying). Callers holding
// any level reach the red-black forms through the virtual operations.
//
// Key orders come from QvKeyOrder<K>: numbers by value, pointers by
// address, QvString by QvString::LessThan with equality by QvString::Equals,
// QvVariant by QvVariant::Compare (in qv_variant.h).
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

#include "foundation/qv_exception.h"
#include "foundation/qv_string.h"

template <typename K>
struct QvKeyOrder {
  static bool Less(const K& a, const K& b) { return a < b; }
  static bool Equal(const K& a, const K& b) { return a == b; }
};

template <typename P>
struct QvKeyOrder<P*> {
  static bool Less(P* a, P* b) { return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b); }
  static bool Equal(P* a, P* b) { return a == b; }
};

template <>
struct QvKeyOrder<QvString> {
  static bool Less(const QvString& a, const QvString& b) { return a.LessThan(b); }
  static bool Equal(const QvString& a, const QvString& b) { return a.Equals(b); }
};

template <typename K, typename V>
class BinaryTreeBase {
 public:
  class Node {
   public:
    Node(const K& k, const V& v) : key(k), value(v) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // Deletes the left and then the right subtree; the value and then the
    // key go with the node.
    virtual ~Node() {
      delete left;
      delete right;
    }

    K key;
    V value;
    Node* left = nullptr;
    Node* right = nullptr;
    Node* parent = nullptr;
  };

  BinaryTreeBase() = default;
  BinaryTreeBase(const BinaryTreeBase&) = delete;
  BinaryTreeBase& operator=(const BinaryTreeBase&) = delete;
  virtual ~BinaryTreeBase() { DeleteTree(root_); }

  // A node with copies of key and value and no links; kQvExceptionNoMemory
  // when it cannot be allocated.
  virtual Node* CreateNode(const K& key, const V& value) {
    Node* node = new (std::nothrow) Node(key, value);
    if (node == nullptr) throw kQvExceptionNoMemory;
    return node;
  }
  // Links a created node in as a leaf; the tree owns it from then on.
  virtual void InsertNode(Node* node) { AttachLeaf(node); }
  // Unlinks the entry of node and deletes one node. -> the node that now
  // holds the entry following the removed one in key order, or null
  virtual Node* RemoveNode(Node* node) {
    const Unlinked unlinked = UnlinkEntry(node, nullptr);
    delete unlinked.leaver;
    return unlinked.following;
  }

  Node* FindNode(const K& key) const { return FindNode(root_, key); }
  // From start downwards: equal keys end the walk, smaller ones go left.
  static Node* FindNode(Node* start, const K& key) {
    for (Node* node = start; node != nullptr;) {
      if (QvKeyOrder<K>::Equal(key, node->key)) return node;
      node = QvKeyOrder<K>::Less(key, node->key) ? node->left : node->right;
    }
    return nullptr;
  }

  Node* GetRoot() const { return root_; }
  // In-order walk: for (Node* n = First(); n != nullptr; n = Next(n)).
  Node* First() const { return root_ != nullptr ? Leftmost(root_) : nullptr; }
  static Node* Next(Node* node) {
    if (node->right != nullptr) return Leftmost(node->right);
    while (node->parent != nullptr && node == node->parent->right) node = node->parent;
    return node->parent;
  }
  // Counted by a walk; no count is stored.
  uint32_t GetCount() const {
    uint32_t count = 0;
    for (Node* node = First(); node != nullptr; node = Next(node)) ++count;
    return count;
  }
  bool IsEmpty() const { return root_ == nullptr; }
  // Deletes every node.
  void RemoveAll() {
    DeleteTree(root_);
    root_ = nullptr;
  }

 protected:
  static Node* Leftmost(Node* node) {
    while (node->left != nullptr) node = node->left;
    return node;
  }

  void AttachLeaf(Node* node) {
    node->left = nullptr;
    node->right = nullptr;
    Node* parent = nullptr;
    bool left = false;
    for (Node* at = root_; at != nullptr; at = left ? at->left : at->right) {
      parent = at;
      left = QvKeyOrder<K>::Less(node->key, at->key);
    }
    node->parent = parent;
    if (parent == nullptr) {
      root_ = node;
    } else if (left) {
      parent->left = node;
    } else {
      parent->right = node;
    }
  }

  // Points the link that led to from (its parent's child link, or the
  // root) at to.
  void ReplaceLink(Node* from, Node* to) {
    if (from->parent == nullptr) {
      root_ = to;
    } else if (from == from->parent->left) {
      from->parent->left = to;
    } else {
      from->parent->right = to;
    }
  }

  struct Unlinked {
    Node* leaver;     // the node that left the tree, links cleared, not deleted
    Node* child;      // what took its place (the stand-in when it had no child)
    Node* following;  // the node holding the entry after the removed one
  };
  // The node that leaves is node itself when it has at most one child, else
  // node's in-order successor, whose entry node then takes over. A childless
  // leaver is replaced by standIn when one is given (the red-black level's
  // placeholder), so that the colour fix-up has a node to start from.
  Unlinked UnlinkEntry(Node* node, Node* standIn) {
    Node* leaver = (node->left != nullptr && node->right != nullptr) ? Leftmost(node->right) : node;
    Node* child = leaver->left != nullptr ? leaver->left : leaver->right;
    Node* following = leaver != node ? node : Next(node);
    if (child == nullptr) child = standIn;
    if (child != nullptr) child->parent = leaver->parent;
    ReplaceLink(leaver, child);
    if (leaver != node) SwapEntries(node, leaver);
    leaver->left = nullptr;
    leaver->right = nullptr;
    return {leaver, child, following};
  }

  // Entries move between nodes as plain bytes, which every key and value
  // type here tolerates; it cannot fail and copies nothing.
  static void SwapEntries(Node* a, Node* b) {
    SwapBytes(a->key, b->key);
    SwapBytes(a->value, b->value);
  }
  template <typename T>
  static void SwapBytes(T& a, T& b) {
    alignas(T) unsigned char scratch[sizeof(T)];
    std::memcpy(scratch, static_cast<const void*>(&a), sizeof(T));
    std::memcpy(static_cast<void*>(&a), static_cast<const void*>(&b), sizeof(T));
    std::memcpy(static_cast<void*>(&b), scratch, sizeof(T));
  }

  void RotateLeft(Node* x) {
    Node* y = x->right;
    x->right = y->left;
    if (y->left != nullptr) y->left->parent = x;
    y->parent = x->parent;
    ReplaceLink(x, y);
    y->left = x;
    x->parent = y;
  }
  void RotateRight(Node* x) {
    Node* y = x->left;
    x->left = y->right;
    if (y->right != nullptr) y->right->parent = x;
    y->parent = x->parent;
    ReplaceLink(x, y);
    y->right = x;
    x->parent = y;
  }

  // Post-order without recursion, so no tree shape can exhaust the stack.
  static void DeleteTree(Node* node) {
    while (node != nullptr) {
      if (node->left != nullptr) {
        node = node->left;
      } else if (node->right != nullptr) {
        node = node->right;
      } else {
        Node* parent = node->parent;
        if (parent != nullptr) (parent->left == node ? parent->left : parent->right) = nullptr;
        node->parent = nullptr;
        delete node;
        node = parent;
      }
    }
  }

  Node* root_ = nullptr;
};

template <typename K, typename V>
class RedBlackTreeBase : public BinaryTreeBase<K, V> {
  typedef BinaryTreeBase<K, V> Base;

 public:
  typedef typename Base::Node Node;
  enum eQvTreeColour : uint32_t { kQvTreeBlack = 0, kQvTreeRed = 1 };

  class RedBlackNode : public Node {
   public:
    RedBlackNode(const K& k, const V& v) : Node(k, v) {}
    uint32_t colour = kQvTreeBlack;
  };

  RedBlackTreeBase() : placeholder_(K(), V()) {}

  Node* CreateNode(const K& key, const V& value) override {
    RedBlackNode* node = new (std::nothrow) RedBlackNode(key, value);
    if (node == nullptr) throw kQvExceptionNoMemory;
    return node;
  }

  void InsertNode(Node* node) override {
    this->AttachLeaf(node);
    SetColour(node, kQvTreeRed);
    while (node != this->root_ && Colour(node->parent) == kQvTreeRed) {
      Node* parent = node->parent;
      Node* grand = parent->parent;  // a red parent is never the root
      if (parent == grand->left) {
        Node* uncle = grand->right;
        if (Colour(uncle) == kQvTreeRed) {
          SetColour(parent, kQvTreeBlack);
          SetColour(uncle, kQvTreeBlack);
          SetColour(grand, kQvTreeRed);
          node = grand;
          continue;
        }
        if (node == parent->right) {
          node = parent;
          this->RotateLeft(node);
          parent = node->parent;
        }
        SetColour(parent, kQvTreeBlack);
        SetColour(grand, kQvTreeRed);
        this->RotateRight(grand);
      } else {
        Node* uncle = grand->left;
        if (Colour(uncle) == kQvTreeRed) {
          SetColour(parent, kQvTreeBlack);
          SetColour(uncle, kQvTreeBlack);
          SetColour(grand, kQvTreeRed);
          node = grand;
          continue;
        }
        if (node == parent->left) {
          node = parent;
          this->RotateRight(node);
          parent = node->parent;
        }
        SetColour(parent, kQvTreeBlack);
        SetColour(grand, kQvTreeRed);
        this->RotateLeft(grand);
      }
    }
    SetColour(this->root_, kQvTreeBlack);
  }

  Node* RemoveNode(Node* node) override {
    placeholder_.colour = kQvTreeBlack;
    placeholder_.left = nullptr;
    placeholder_.right = nullptr;
    const typename Base::Unlinked unlinked = this->UnlinkEntry(node, &placeholder_);
    if (Colour(unlinked.leaver) == kQvTreeBlack) RebalanceAfterRemove(unlinked.child);
    if (unlinked.child == &placeholder_) {
      // The fix-up may have moved it, but it is still a leaf: take it out.
      this->ReplaceLink(&placeholder_, nullptr);
      placeholder_.parent = nullptr;
    }
    delete unlinked.leaver;
    return unlinked.following;
  }

  // The colour fix-up after a black node left the tree, starting from the
  // node that took its place. Missing children count as black.
  void RebalanceAfterRemove(Node* x) {
    while (x != this->root_ && Colour(x) == kQvTreeBlack) {
      Node* parent = x->parent;
      if (x == parent->left) {
        Node* w = parent->right;
        if (Colour(w) == kQvTreeRed) {
          SetColour(w, kQvTreeBlack);
          SetColour(parent, kQvTreeRed);
          this->RotateLeft(parent);
          w = parent->right;
        }
        if (w == nullptr) throw kQvExceptionNoElement;  // black heights differed before
        if (Colour(w->left) == kQvTreeBlack && Colour(w->right) == kQvTreeBlack) {
          SetColour(w, kQvTreeRed);
          x = parent;
        } else {
          if (Colour(w->right) == kQvTreeBlack) {
            SetColour(w->left, kQvTreeBlack);
            SetColour(w, kQvTreeRed);
            this->RotateRight(w);
            w = parent->right;
          }
          SetColour(w, Colour(parent));
          SetColour(parent, kQvTreeBlack);
          SetColour(w->right, kQvTreeBlack);
          this->RotateLeft(parent);
          x = this->root_;
        }
      } else {
        Node* w = parent->left;
        if (Colour(w) == kQvTreeRed) {
          SetColour(w, kQvTreeBlack);
          SetColour(parent, kQvTreeRed);
          this->RotateRight(parent);
          w = parent->left;
        }
        if (w == nullptr) throw kQvExceptionNoElement;
        if (Colour(w->left) == kQvTreeBlack && Colour(w->right) == kQvTreeBlack) {
          SetColour(w, kQvTreeRed);
          x = parent;
        } else {
          if (Colour(w->left) == kQvTreeBlack) {
            SetColour(w->right, kQvTreeBlack);
            SetColour(w, kQvTreeRed);
            this->RotateLeft(w);
            w = parent->left;
          }
          SetColour(w, Colour(parent));
          SetColour(parent, kQvTreeBlack);
          SetColour(w->left, kQvTreeBlack);
          this->RotateRight(parent);
          x = this->root_;
        }
      }
    }
    SetColour(x, kQvTreeBlack);
  }

  // Every node of this tree is a RedBlackNode (CreateNode makes them).
  static uint32_t Colour(const Node* node) {
    return node != nullptr ? static_cast<const RedBlackNode*>(node)->colour : kQvTreeBlack;
  }

 protected:
  static void SetColour(Node* node, uint32_t colour) {
    if (node != nullptr) static_cast<RedBlackNode*>(node)->colour = colour;
  }

  // Stands in for the missing child of a removed leaf while the fix-up
  // runs; it is never in the tree between operations, and as a member it
  // costs no allocation.
  RedBlackNode placeholder_;
};

template <typename K, typename V>
class QvDictionary : public RedBlackTreeBase<K, V> {
 public:
  typedef typename BinaryTreeBase<K, V>::Node Node;

  QvDictionary() = default;
  // Walks other in key order, adding each entry; of equal keys the first
  // wins. Throws kQvExceptionNoMemory when a node cannot be made.
  QvDictionary(const QvDictionary& other) { CopyFrom(other); }
  // As the copy; on a throw this dictionary is unchanged.
  QvDictionary& operator=(const QvDictionary& other) {
    if (&other != this) {
      QvDictionary copy(other);
      Node* root = this->root_;
      this->root_ = copy.root_;
      copy.root_ = root;
    }
    return *this;
  }

  // The value under key; a missing key is inserted first with a default
  // value (Empty for variants). kQvExceptionNoMemory when the node cannot be
  // made.
  V& GetOrInsert(const K& key) {
    Node* node = this->FindNode(key);
    if (node == nullptr) node = Insert(key, V());
    return node->value;
  }
  // The existing value under key unchanged, or value inserted under it.
  V& FindOrAdd(const K& key, const V& value) {
    Node* node = this->FindNode(key);
    if (node == nullptr) node = Insert(key, value);
    return node->value;
  }
  // A new entry even when the key is present (it goes after its equals).
  Node* Insert(const K& key, const V& value) {
    Node* node = this->CreateNode(key, value);
    this->InsertNode(node);
    return node;
  }
  // The value under key, or null; allocates nothing.
  V* Find(const K& key) const {
    Node* node = this->FindNode(key);
    return node != nullptr ? &node->value : nullptr;
  }
  // Removes one entry under key; false when there is none.
  bool Remove(const K& key) {
    Node* node = this->FindNode(key);
    if (node == nullptr) return false;
    this->RemoveNode(node);
    return true;
  }

 private:
  void CopyFrom(const QvDictionary& other) {
    try {
      for (Node* node = other.First(); node != nullptr; node = other.Next(node)) {
        FindOrAdd(node->key, node->value);
      }
    } catch (...) {
      this->RemoveAll();
      throw;
    }
  }
};
