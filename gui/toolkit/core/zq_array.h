// ZqArray<T>: the toolkit's growable array. It grows by a step of 32
// elements (the first growth allocates one step, each later one adds a step
// to the capacity) and never gives memory back; removal moves the later
// elements down by one. Element access past the count throws the array's
// OutOfBoundsException, so callers that may be out of range check Count()
// first.
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>

template <typename T>
class ZqArray {
 public:
  class OutOfBoundsException : public std::out_of_range {
   public:
    explicit OutOfBoundsException(int32_t index) : std::out_of_range("ZqArray index out of bounds"), index_(index) {}
    int32_t Index() const { return index_; }

   private:
    int32_t index_;
  };

  static constexpr int32_t kGrowStep = 32;

  ZqArray() = default;
  ZqArray(const ZqArray&) = delete;
  ZqArray& operator=(const ZqArray&) = delete;
  ~ZqArray() {
    Clear();
    ::operator delete(items_);
  }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  bool IsEmpty() const { return count_ == 0; }

  T& operator[](int32_t index) { return items_[Checked(index)]; }
  const T& operator[](int32_t index) const { return items_[Checked(index)]; }
  T& Get(int32_t index) { return items_[Checked(index)]; }
  const T& Get(int32_t index) const { return items_[Checked(index)]; }

  void Add(const T& value) { Insert(count_, value); }

  // Inserts before index; index == Count() appends.
  void Insert(int32_t index, const T& value) {
    if (index < 0 || index > count_) throw OutOfBoundsException(index);
    T copy(value);  // value may live in this array, which may move
    if (count_ == capacity_) Grow();
    InsertUnchecked(index, std::move(copy));
  }

  void RemoveAt(int32_t index) {
    Checked(index);
    for (int32_t i = index; i + 1 < count_; ++i) items_[i] = std::move(items_[i + 1]);
    --count_;
    items_[count_].~T();
  }

  // The first index holding value, or -1.
  int32_t IndexOf(const T& value) const {
    for (int32_t i = 0; i < count_; ++i) {
      if (items_[i] == value) return i;
    }
    return -1;
  }

  // Empties the array; the capacity stays.
  void Clear() {
    while (count_ > 0) items_[--count_].~T();
  }

  T* begin() { return items_; }
  T* end() { return items_ + count_; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + count_; }

 private:
  int32_t Checked(int32_t index) const {
    if (index < 0 || index >= count_) throw OutOfBoundsException(index);
    return index;
  }

  void Grow() {
    const int32_t capacity = capacity_ + kGrowStep;
    T* items = static_cast<T*>(::operator new(sizeof(T) * static_cast<size_t>(capacity)));
    for (int32_t i = 0; i < count_; ++i) {
      new (items + i) T(std::move(items_[i]));
      items_[i].~T();
    }
    ::operator delete(items_);
    items_ = items;
    capacity_ = capacity;
  }

  void InsertUnchecked(int32_t index, T&& value) {
    if (index == count_) {
      new (items_ + count_) T(std::move(value));
    } else {
      new (items_ + count_) T(std::move(items_[count_ - 1]));
      for (int32_t i = count_ - 1; i > index; --i) items_[i] = std::move(items_[i - 1]);
      items_[index] = std::move(value);
    }
    ++count_;
  }

  T* items_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};
