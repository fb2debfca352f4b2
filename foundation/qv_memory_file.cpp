/*
 * Serves file reads, writes and seeks from a caller's fixed block or from the object's own
 * growable buffer. Both classes keep a position, and the same two helpers bound their reads and
 * seeks by the current size. Reads, writes, seeks, truncations and size or position queries all
 * overwrite the last error, so fetch it before the next call.
 */
#include "foundation/qv_memory_file.h"

#include <cstring>

namespace {

constexpr uint64_t kMaxPosition = static_cast<uint64_t>(INT64_MAX);

// The shared seek rule: the target from the origin, limited to the size and
// then raised to 0. -> the new position
uint64_t SeekTarget(uint64_t position, uint64_t size, int64_t offset, int32_t origin) {
  if (size > kMaxPosition) size = kMaxPosition;
  if (position > kMaxPosition) position = kMaxPosition;
  int64_t target = 0;
  if (origin == kQvSeekFromStart) {
    target = offset;
  } else if (origin == kQvSeekFromCurrent &&
             __builtin_add_overflow(static_cast<int64_t>(position), offset, &target)) {
    // The position is not negative here, so only a positive offset can overflow; INT64_MAX
    // replaces the wrapped sum and is then cut to the size.
    target = offset < 0 ? 0 : INT64_MAX;
  }
  // At position 10 of 100, a move of -30 gives -20 and ends at 0; a move of 200 gives 210 and ends
  // at 100.
  if (target > static_cast<int64_t>(size)) target = static_cast<int64_t>(size);
  return target < 0 ? 0 : static_cast<uint64_t>(target);
}

// Bytes from position that a read of length may take from size bytes.
uint64_t Available(uint64_t position, uint64_t size, uint64_t length) {
  // Keeps the subtraction below from wrapping. Position 90 of 100 with length 25 gives 10.
  if (position >= size) return 0;
  return size - position < length ? size - position : length;
}

}  // namespace

eQvFileError QvMemoryFileStatic::Open(bool readOnly, uint8_t, bool) {
  if (!readOnly) return kQvFileAccessDenied;
  position_ = 0;
  return lastError_ = kQvFileSuccess;
}

uint64_t QvMemoryFileStatic::Read(void* buffer, uint64_t length) {
  const uint64_t count = Available(position_, size_, length);
  if (count != 0) std::memcpy(buffer, data_ + position_, count);
  position_ += count;
  lastError_ = kQvFileSuccess;
  return count;
}

uint64_t QvMemoryFileStatic::Write(const void*, uint64_t) {
  lastError_ = kQvFileAccessDenied;
  return 0;
}

int64_t QvMemoryFileStatic::Seek(int64_t offset, int32_t origin) {
  const uint64_t previous = position_;
  position_ = SeekTarget(position_, size_, offset, origin);
  lastError_ = kQvFileSuccess;
  // The caller gets the position before the move, not the new one.
  return static_cast<int64_t>(previous);
}

int64_t QvMemoryFileStatic::GetPosition() {
  lastError_ = kQvFileSuccess;
  return static_cast<int64_t>(position_);
}

int64_t QvMemoryFileStatic::GetSize() {
  lastError_ = kQvFileSuccess;
  return static_cast<int64_t>(size_);
}

bool QvMemoryFileStatic::Truncate() {
  lastError_ = kQvFileAccessDenied;
  return false;
}

eQvFileError QvMemoryFile::Open(bool readOnly, uint8_t, bool truncate) {
  if (!readOnly && truncate) SetLength(0);
  position_ = 0;
  return lastError_ = kQvFileSuccess;
}

uint64_t QvMemoryFile::Read(void* buffer, uint64_t length) {
  // The owner may have shortened the buffer below the position.
  const uint64_t count = Available(position_, GetLength(), length);
  if (count != 0) std::memcpy(buffer, GetData() + position_, count);
  position_ += count;
  lastError_ = kQvFileSuccess;
  return count;
}

uint64_t QvMemoryFile::Write(const void* buffer, uint64_t length) {
  if (length == 0) {
    lastError_ = kQvFileSuccess;
    return 0;
  }
  // position_ stays within kMaxPosition, so neither the subtraction nor the sum can wrap.
  // SetLength runs only for growth: with 10 bytes, writing 4 at position 8 asks for 12, but at
  // position 2 resizes nothing. A failure leaves the position alone.
  if (length > kMaxPosition - position_ ||
      (GetLength() < position_ + length && !SetLength(position_ + length))) {
    lastError_ = kQvMemoryFileCannotGrow;
    return 0;
  }
  std::memcpy(GetData() + position_, buffer, length);
  position_ += length;
  lastError_ = kQvFileSuccess;
  return length;
}

int64_t QvMemoryFile::Seek(int64_t offset, int32_t origin) {
  const uint64_t previous = position_;
  position_ = SeekTarget(position_, GetLength(), offset, origin);
  lastError_ = kQvFileSuccess;
  return static_cast<int64_t>(previous);
}

int64_t QvMemoryFile::GetPosition() {
  lastError_ = kQvFileSuccess;
  return static_cast<int64_t>(position_);
}

int64_t QvMemoryFile::GetSize() {
  lastError_ = kQvFileSuccess;
  return static_cast<int64_t>(GetLength());
}

bool QvMemoryFile::Truncate() {
  // This also lengthens a buffer that its owner had shortened below the position.
  if (!SetLength(position_)) {
    lastError_ = kQvFileWriteError;
    return false;
  }
  lastError_ = kQvFileSuccess;
  return true;
}
