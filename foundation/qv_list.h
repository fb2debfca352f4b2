// QvList<T>: a doubly linked list of heap nodes. The list owns its nodes,
// not what pointer items point to.
#pragma once

#include <cstdint>
#include <new>

#include "foundation/qv_exception.h"

template <typename T>
class QvList {
 public:
  struct Node {
    Node* prev;
    Node* next;
    T item;
  };

  QvList() = default;
  QvList(const QvList&) = delete;
  QvList& operator=(const QvList&) = delete;
  virtual ~QvList() { RemoveAll(); }

  // Both throw kQvExceptionNoMemory when the node cannot be allocated.
  void AddTail(const T& item) {
    Node* node = NewNode(item);
    node->prev = tail_;
    if (tail_ != nullptr) {
      tail_->next = node;
    } else {
      head_ = node;
    }
    tail_ = node;
    ++count_;
  }
  void AddHead(const T& item) {
    Node* node = NewNode(item);
    node->next = head_;
    if (head_ != nullptr) {
      head_->prev = node;
    } else {
      tail_ = node;
    }
    head_ = node;
    ++count_;
  }

  // Frees the head node and hands its item back; kQvExceptionNoElement when
  // the list is empty.
  T RemoveHead() {
    Node* node = head_;
    if (node == nullptr) throw kQvExceptionNoElement;
    head_ = node->next;
    if (head_ != nullptr) {
      head_->prev = nullptr;
    } else {
      tail_ = nullptr;
    }
    --count_;
    T item(static_cast<T&&>(node->item));
    delete node;
    return item;
  }

  // Unlinks and frees one node of this list; its item goes with it.
  void Remove(Node* node) {
    if (node->prev != nullptr) {
      node->prev->next = node->next;
    } else {
      head_ = node->next;
    }
    if (node->next != nullptr) {
      node->next->prev = node->prev;
    } else {
      tail_ = node->prev;
    }
    --count_;
    delete node;
  }

  // Frees every node.
  void RemoveAll() {
    Node* node = head_;
    while (node != nullptr) {
      Node* next = node->next;
      delete node;
      node = next;
    }
    head_ = nullptr;
    tail_ = nullptr;
    count_ = 0;
  }

  int32_t GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  // For walks: head to tail through next, tail to head through prev.
  Node* GetHead() const { return head_; }
  Node* GetTail() const { return tail_; }

 private:
  static Node* NewNode(const T& item) {
    Node* node = new (std::nothrow) Node{nullptr, nullptr, item};
    if (node == nullptr) throw kQvExceptionNoMemory;
    return node;
  }

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int32_t count_ = 0;
};
