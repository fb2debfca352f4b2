// QvQueue<T>: a ring of fixed capacity under its own lock, for handing small
// items from producers to one consumer. The ring is full at capacity - 1
// items (head = (tail + 1) mod capacity), so it never needs to tell a full
// ring from an empty one by its indices; head is -1 while it is empty. The
// item block is allocated once, at construction.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/qv_exception.h"
#include "foundation/qv_lock.h"

template <typename T>
class QvQueue {
 public:
  // True when queued, already in the ring, is the item being posted.
  typedef bool (*MatchFunction)(const T& queued, const T& item);

  // Throws kQvExceptionNoMemory when the ring cannot be allocated. A ring
  // of capacity below 2 holds nothing.
  explicit QvQueue(int32_t capacity) : capacity_(capacity < 0 ? 0 : capacity) {
    if (capacity_ > 0) {
      items_ = static_cast<T*>(std::malloc(static_cast<size_t>(capacity_) * sizeof(T)));
      if (items_ == nullptr) throw kQvExceptionNoMemory;
    }
  }
  QvQueue(const QvQueue&) = delete;
  QvQueue& operator=(const QvQueue&) = delete;
  virtual ~QvQueue() {
    RemoveAll();
    std::free(items_);
  }

  // Copies item in at the tail; false when the ring is full.
  virtual bool Post(const T& item) {
    QvLockHold hold(lock_);
    if (capacity_ < 2 || head_ == (tail_ + 1) % capacity_) return false;
    if (head_ == -1) head_ = tail_;
    new (static_cast<void*>(items_ + tail_)) T(item);
    tail_ = (tail_ + 1) % capacity_;
    return true;
  }

  // Looks for a queued item that match accepts, from head to tail; without
  // a match function, one whose first 32-bit member (its first four bytes)
  // equals item's. On a match the queued item is overwritten when replace
  // is set, and the result is true either way; without one, item is posted.
  virtual bool PostUnique(const T& item, MatchFunction match, bool replace) {
    // One hold over the search and the post (the lock is recursive), so two
    // posters of the same item cannot both miss it and queue it twice.
    QvLockHold hold(lock_);
    if (head_ != -1) {
      for (int32_t i = head_;; i = (i + 1) % capacity_) {
        if (match != nullptr ? match(items_[i], item) : SameFirstWord(items_[i], item)) {
          if (replace) items_[i] = item;
          return true;
        }
        if ((i + 1) % capacity_ == tail_) break;
      }
    }
    return Post(item);
  }

  // Takes the head item into out; false when the ring is empty.
  bool Pop(T& out) {
    QvLockHold hold(lock_);
    if (head_ == -1) return false;
    out = items_[head_];
    items_[head_].~T();
    head_ = (head_ + 1) % capacity_;
    if (head_ == tail_) head_ = -1;
    return true;
  }

  int32_t GetCount() {
    QvLockHold hold(lock_);
    return CountLocked();
  }
  int32_t GetCapacity() const { return capacity_; }

  void RemoveAll() {
    QvLockHold hold(lock_);
    while (head_ != -1) {
      items_[head_].~T();
      head_ = (head_ + 1) % capacity_;
      if (head_ == tail_) head_ = -1;
    }
  }

 private:
  static bool SameFirstWord(const T& a, const T& b) {
    constexpr size_t kBytes = sizeof(T) < 4 ? sizeof(T) : 4;
    return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), kBytes) == 0;
  }

  int32_t CountLocked() const { return head_ == -1 ? 0 : (tail_ - head_ + capacity_) % capacity_; }

  T* items_ = nullptr;
  int32_t capacity_;
  int32_t head_ = -1;
  int32_t tail_ = 0;
  QvLock lock_;
};
