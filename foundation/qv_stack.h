// QvStack<T>: a singly linked stack of heap nodes; its destructor frees the
// nodes, not what pointer values point to.
#pragma once

#include <cstdint>
#include <new>

#include "foundation/qv_exception.h"

template <typename T>
class QvStack {
 public:
  struct Node {
    T value;
    Node* next;
  };

  QvStack() = default;
  QvStack(const QvStack&) = delete;
  QvStack& operator=(const QvStack&) = delete;
  virtual ~QvStack() { RemoveAll(); }

  // Throws kQvExceptionNoMemory when the node cannot be allocated.
  void Push(const T& value) {
    Node* node = new (std::nothrow) Node{value, top_};
    if (node == nullptr) throw kQvExceptionNoMemory;
    top_ = node;
    ++count_;
  }
  // The top value, removed; kQvExceptionNoElement when the stack is empty.
  T Pop() {
    Node* node = top_;
    if (node == nullptr) throw kQvExceptionNoElement;
    top_ = node->next;
    --count_;
    T value(static_cast<T&&>(node->value));
    delete node;
    return value;
  }
  // The top value in place; kQvExceptionNoElement when the stack is empty.
  T& Top() {
    if (top_ == nullptr) throw kQvExceptionNoElement;
    return top_->value;
  }
  void RemoveAll() {
    while (top_ != nullptr) {
      Node* next = top_->next;
      delete top_;
      top_ = next;
    }
    count_ = 0;
  }

  uint32_t GetCount() const { return count_; }
  bool IsEmpty() const { return top_ == nullptr; }

 private:
  Node* top_ = nullptr;
  uint32_t count_ = 0;
};
