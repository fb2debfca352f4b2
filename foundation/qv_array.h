// QvArray<T>: a growable array whose live elements lie between a first and
// an end index inside the block, so that removing at either end costs O(1).
// Elements are stored in place and moved as plain bytes; every element type
// of this system (numbers, pointers, QvString, QvVariant) tolerates that.
// The block comes from the raw allocator. Removing an element runs its
// destructor; the pointee of a pointer element is never deleted.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/qv_exception.h"

template <typename T>
class QvArray {
 public:
  // -1, 0 or 1 (any negative or positive value will do) for a before, equal
  // to or after b.
  typedef int32_t (*Comparator)(const T& a, const T& b);

  QvArray() { items_ = Allocate(capacity_); }
  // Room for capacity elements at first, growing by growBy whenever an
  // append finds it full (0: never grows). Throws kQvExceptionNoMemory when
  // the first block cannot be had.
  QvArray(uint32_t capacity, uint32_t growBy) : growBy_(growBy), capacity_(capacity) {
    items_ = Allocate(capacity_);
  }
  QvArray(const QvArray& other) : growBy_(other.growBy_), capacity_(other.capacity_) {
    items_ = CopyBlock(other);
    first_ = other.first_;
    end_ = other.end_;
  }
  // Takes the grow step, the capacity and the elements (in the same slots)
  // of other. Throws kQvExceptionNoMemory with this array unchanged when the
  // copy cannot be made.
  QvArray& operator=(const QvArray& other) {
    if (&other == this) return *this;
    T* copy = CopyBlock(other);
    Destroy();
    items_ = copy;
    growBy_ = other.growBy_;
    capacity_ = other.capacity_;
    first_ = other.first_;
    end_ = other.end_;
    return *this;
  }
  virtual ~QvArray() { Destroy(); }

  uint32_t GetCount() const { return end_ - first_; }
  bool IsEmpty() const { return end_ == first_; }

  T& operator[](uint32_t index) { return items_[Slot(index)]; }
  const T& operator[](uint32_t index) const { return items_[Slot(index)]; }
  T& GetAt(uint32_t index) { return items_[Slot(index)]; }
  const T& GetAt(uint32_t index) const { return items_[Slot(index)]; }

  // Appends a copy of value; false, with nothing appended, when the block
  // cannot grow. A full array with free slots in front first moves its
  // elements down one slot.
  bool Append(const T& value) {
    if (items_ != nullptr && &value >= items_ && &value < items_ + capacity_) {
      // value is one of this array's own elements, which the steps below
      // may move or free: append a copy of it instead.
      const T copy(value);
      return Append(copy);
    }
    if (end_ == capacity_) {
      if (first_ > 0) {
        MoveBytes(first_ - 1, first_, end_ - first_);
        --first_;
        --end_;
      } else if (!Grow()) {
        return false;
      }
    }
    new (static_cast<void*>(items_ + end_)) T(value);
    ++end_;
    return true;
  }

  // Removes element index, moving the shorter side over the gap (the front
  // side on a tie); false when index is not below the count.
  bool RemoveAt(uint32_t index) {
    if (items_ == nullptr || index >= GetCount()) return false;
    const uint32_t at = first_ + index;
    items_[at].~T();
    if (at == end_ - 1) {
      --end_;
    } else if (at == first_) {
      ++first_;
    } else if (index < end_ - at) {
      MoveBytes(first_ + 1, first_, index);
      ++first_;
    } else {
      MoveBytes(at, at + 1, end_ - at - 1);
      --end_;
    }
    return true;
  }

  // Releases every element and keeps the block.
  void RemoveAll() {
    for (uint32_t i = first_; i < end_; ++i) items_[i].~T();
    first_ = 0;
    end_ = 0;
  }

  // Sorts the elements [begin, end) (indices counted from the first live
  // element) in place; the order of equal elements is not kept. Throws
  // kQvExceptionIndexRange for a range outside the live elements.
  void QuickSort(uint32_t begin, uint32_t end, Comparator compare) {
    if (begin > end || end > GetCount()) throw kQvExceptionIndexRange;
    QuickSortSlots(first_ + begin, first_ + end, compare);
  }
  // Sorts all elements in place, in O(n log n) whatever their order.
  void HeapSort(Comparator compare) {
    T* base = items_ + first_;
    const uint32_t count = GetCount();
    for (uint32_t i = count / 2; i-- > 0;) SiftDown(base, i, count, compare);
    for (uint32_t n = count; n > 1; --n) {
      SwapBytes(base[0], base[n - 1]);
      SiftDown(base, 0, n - 1, compare);
    }
  }

  uint32_t GetCapacity() const { return capacity_; }
  uint32_t GetGrowBy() const { return growBy_; }
  uint32_t GetFirstIndex() const { return first_; }
  uint32_t GetEndIndex() const { return end_; }

 private:
  static T* Allocate(uint32_t capacity) {
    if (capacity > SIZE_MAX / sizeof(T)) throw kQvExceptionNoMemory;
    T* items = static_cast<T*>(std::malloc(static_cast<size_t>(capacity) * sizeof(T)));
    if (items == nullptr) throw kQvExceptionNoMemory;
    return items;
  }

  // A block of other's capacity with copies of its elements in the same
  // slots; on a throw nothing is left allocated.
  static T* CopyBlock(const QvArray& other) {
    T* items = Allocate(other.capacity_);
    uint32_t i = other.first_;
    try {
      for (; i < other.end_; ++i) new (static_cast<void*>(items + i)) T(other.items_[i]);
    } catch (...) {
      while (i-- > other.first_) items[i].~T();
      std::free(items);
      throw;
    }
    return items;
  }

  void Destroy() {
    RemoveAll();
    std::free(items_);
    items_ = nullptr;
    capacity_ = 0;
  }

  uint32_t Slot(uint32_t index) const {
    if (items_ == nullptr) throw kQvExceptionNoMemory;
    if (index >= end_ - first_) throw kQvExceptionIndexRange;
    return first_ + index;
  }

  bool Grow() {
    if (growBy_ == 0 || capacity_ > UINT32_MAX - growBy_) return false;
    const uint32_t capacity = capacity_ + growBy_;
    if (capacity > SIZE_MAX / sizeof(T)) return false;
    void* moved = std::realloc(static_cast<void*>(items_), static_cast<size_t>(capacity) * sizeof(T));
    if (moved == nullptr) return false;
    items_ = static_cast<T*>(moved);
    capacity_ = capacity;
    return true;
  }

  void MoveBytes(uint32_t to, uint32_t from, uint32_t count) {
    std::memmove(static_cast<void*>(items_ + to), static_cast<const void*>(items_ + from),
                 static_cast<size_t>(count) * sizeof(T));
  }

  static void SwapBytes(T& a, T& b) {
    alignas(T) unsigned char scratch[sizeof(T)];
    std::memcpy(scratch, static_cast<const void*>(&a), sizeof(T));
    std::memcpy(static_cast<void*>(&a), static_cast<const void*>(&b), sizeof(T));
    std::memcpy(static_cast<void*>(&b), scratch, sizeof(T));
  }

  void QuickSortSlots(uint32_t begin, uint32_t end, Comparator compare) {
    // The larger part goes round the loop and the smaller one recurses, so
    // the stack stays within log2(n) frames.
    while (end - begin > 16) {
      const uint32_t mid = begin + (end - begin) / 2;
      T* a = items_;
      if (compare(a[mid], a[begin]) < 0) SwapBytes(a[mid], a[begin]);
      if (compare(a[end - 1], a[mid]) < 0) {
        SwapBytes(a[end - 1], a[mid]);
        if (compare(a[mid], a[begin]) < 0) SwapBytes(a[mid], a[begin]);
      }
      // The median of three becomes the pivot at begin; the rest is
      // partitioned around it (Hoare).
      SwapBytes(a[begin], a[mid]);
      uint32_t i = begin;
      uint32_t j = end;
      for (;;) {
        do ++i;
        while (i < end && compare(a[i], a[begin]) < 0);
        do --j;
        while (compare(a[begin], a[j]) < 0);
        if (i >= j) break;
        SwapBytes(a[i], a[j]);
      }
      SwapBytes(a[begin], a[j]);
      if (j - begin < end - j - 1) {
        QuickSortSlots(begin, j, compare);
        begin = j + 1;
      } else {
        QuickSortSlots(j + 1, end, compare);
        end = j;
      }
    }
    for (uint32_t i = begin + 1; i < end; ++i) {
      for (uint32_t j = i; j > begin && compare(items_[j], items_[j - 1]) < 0; --j) {
        SwapBytes(items_[j], items_[j - 1]);
      }
    }
  }

  static void SiftDown(T* base, uint32_t at, uint32_t count, Comparator compare) {
    for (;;) {
      uint32_t largest = at;
      const uint32_t left = 2 * at + 1;
      const uint32_t right = left + 1;
      if (left < count && compare(base[largest], base[left]) < 0) largest = left;
      if (right < count && compare(base[largest], base[right]) < 0) largest = right;
      if (largest == at) return;
      SwapBytes(base[at], base[largest]);
      at = largest;
    }
  }

  uint32_t growBy_ = 8;
  T* items_ = nullptr;
  uint32_t capacity_ = 8;
  uint32_t first_ = 0;
  uint32_t end_ = 0;
};
