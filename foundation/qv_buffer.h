// QvBuffer: a growable byte block with a lock flag. The block comes from the
// raw allocator (malloc, realloc, free); every byte it gains by growing is
// zero. Growth failures come back as results and leave the buffer as it
// was; only copying throws.
#pragma once

#include <cstdint>

#include "foundation/qv_exception.h"

class QvBuffer {
 public:
  // How Reserve picks a new capacity.
  enum eQvBufferGrowMode : uint32_t {
    kQvBufferGrowDouble = 0,  // double from the capacity (or the initial size)
    kQvBufferGrowSteps = 1,   // the smallest multiple of 1024 above the request
    kQvBufferGrowExact = 2,   // exactly the request (so does any other value)
  };

  QvBuffer() = default;
  // Buffers the system makes all use the defaults; copies keep the source's.
  QvBuffer(uint32_t growMode, uint64_t initialSize) : growMode_(growMode), initialSize_(initialSize) {}
  QvBuffer(const QvBuffer& other);
  QvBuffer& operator=(const QvBuffer& other) {
    Assign(other);
    return *this;
  }
  virtual ~QvBuffer();

  // Copies grow mode, initial size, capacity, length and the whole block,
  // but not the lock flag. Throws kQvExceptionNoMemory when the block cannot
  // be allocated; the buffer is then unchanged.
  void Assign(const QvBuffer& other);
  bool Reserve(uint64_t size);
  // False for null data; true without change for size 0.
  bool Append(const void* data, uint64_t size);
  // False while locked. Growth is zero-filled; shrinking keeps the block.
  bool SetLength(uint64_t length);
  // Null while the length is 0, even when a block exists.
  uint8_t* GetData();
  // GetData, and from then on the length is fixed (when it was not 0).
  uint8_t* LockData();
  // A fresh zero-filled block of the initial size and length 0; false when
  // no block exists afterwards.
  bool Reset();

  uint64_t GetLength() const { return length_; }
  uint64_t GetCapacity() const { return capacity_; }
  bool IsLocked() const { return locked_ != 0; }
  uint32_t GetGrowMode() const { return growMode_; }
  uint64_t GetInitialSize() const { return initialSize_; }
  // The block itself, null when there is none; for readers.
  const uint8_t* GetBlock() const { return data_; }

 private:
  void FreeBlock();

  uint32_t locked_ = 0;
  uint32_t growMode_ = kQvBufferGrowDouble;
  uint64_t initialSize_ = 256;
  uint8_t* data_ = nullptr;
  uint64_t capacity_ = 0;
  uint64_t length_ = 0;
};
