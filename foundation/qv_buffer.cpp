/*
 * Manages a growable heap block whose used length is tracked apart from its capacity. Append and
 * SetLength obtain room through Reserve, which asks GrownCapacity for a target and keeps the
 * existing block when allocation fails. Shrinking only lowers length_, so old bytes may remain
 * between the length and the capacity.
 */
#include "foundation/qv_buffer.h"

#include <cstdlib>
#include <cstring>

namespace {

// The capacity Reserve grows to for a request above the current capacity; 0
// when no capacity of that mode can hold the request.
uint64_t GrownCapacity(uint32_t mode, uint64_t capacity, uint64_t initialSize, uint64_t size) {
  if (mode == QvBuffer::kQvBufferGrowDouble) {
    uint64_t grown = capacity != 0 ? capacity : initialSize != 0 ? initialSize : 1;
    // With capacity 256 and a request of 1000 this passes 512 and stops at 1024.
    while (grown < size) {
      if (grown > UINT64_MAX / 2) return size;  // one more doubling would wrap
      grown *= 2;
    }
    return grown;
  }
  if (mode == QvBuffer::kQvBufferGrowSteps) {
    // Rounds down and then adds a whole step, so 1000 gives 1024 but 1024 gives 2048. The 0 covers
    // requests whose next step would wrap.
    const uint64_t steps = size & ~static_cast<uint64_t>(1023);
    return steps > UINT64_MAX - 1024 ? 0 : steps + 1024;
  }
  return size;
}

}  // namespace

// The member defaults have already set data_ to null, so the free inside Assign has nothing to
// release.
QvBuffer::QvBuffer(const QvBuffer& other) {
  Assign(other);
}

QvBuffer::~QvBuffer() {
  FreeBlock();
}

void QvBuffer::FreeBlock() {
  std::free(data_);
  data_ = nullptr;
  capacity_ = 0;
  length_ = 0;
}

void QvBuffer::Assign(const QvBuffer& other) {
  if (&other == this) return;
  // The copy is made before the old block goes, so a failure leaves this
  // buffer whole.
  uint8_t* copy = nullptr;
  if (other.capacity_ != 0) {
    copy = static_cast<uint8_t*>(std::malloc(other.capacity_));
    if (copy == nullptr) throw kQvExceptionNoMemory;
    std::memcpy(copy, other.data_, other.capacity_);
  }
  std::free(data_);
  data_ = copy;
  growMode_ = other.growMode_;
  initialSize_ = other.initialSize_;
  capacity_ = other.capacity_;
  length_ = other.length_;
}

bool QvBuffer::Reserve(uint64_t size) {
  if (size <= capacity_) return true;
  const uint64_t grown = GrownCapacity(growMode_, capacity_, initialSize_, size);
  if (grown == 0) return false;
  if (data_ == nullptr) {
    data_ = static_cast<uint8_t*>(std::calloc(grown, 1));
    if (data_ == nullptr) {
      capacity_ = 0;
      return false;
    }
  } else {
    uint8_t* moved = static_cast<uint8_t*>(std::realloc(data_, grown));
    // A failed realloc leaves the old block valid, so data_ is replaced only after this test.
    if (moved == nullptr) return false;
    // realloc leaves the gained bytes undefined; clearing them keeps the promise that growth is
    // zero-filled.
    std::memset(moved + capacity_, 0, grown - capacity_);
    data_ = moved;
  }
  capacity_ = grown;
  return true;
}

bool QvBuffer::Append(const void* data, uint64_t size) {
  if (data == nullptr) return false;
  if (size == 0) return true;
  // The bytes may come from this buffer's own block, which Reserve may move.
  const uint8_t* from = static_cast<const uint8_t*>(data);
  const bool own = data_ != nullptr && from >= data_ && from < data_ + capacity_;
  // An offset survives a move of the block, where the caller's pointer would dangle.
  const uint64_t offset = own ? static_cast<uint64_t>(from - data_) : 0;
  // The subtraction tests for overflow without computing a sum that could itself wrap.
  if (size > UINT64_MAX - length_ || !Reserve(length_ + size)) return false;
  if (own) from = data_ + offset;
  std::memmove(data_ + length_, from, size);
  length_ += size;
  return true;
}

bool QvBuffer::SetLength(uint64_t length) {
  if (locked_ != 0) return false;
  if (length > length_) {
    if (!Reserve(length)) return false;
    // Reserve clears only newly gained capacity; bytes left behind by an earlier shrink have to be
    // cleared here.
    std::memset(data_ + length_, 0, length - length_);
  }
  length_ = length;
  return true;
}

uint8_t* QvBuffer::GetData() {
  if (length_ == 0) return nullptr;
  if (data_ == nullptr) Reset();
  return data_;
}

uint8_t* QvBuffer::LockData() {
  uint8_t* data = GetData();
  if (length_ != 0) locked_ = 1;
  return data;
}

bool QvBuffer::Reset() {
  FreeBlock();
  if (initialSize_ != 0) {
    data_ = static_cast<uint8_t*>(std::calloc(initialSize_, 1));
    if (data_ != nullptr) capacity_ = initialSize_;
  }
  return data_ != nullptr;
}
