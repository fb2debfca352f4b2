/*
 * Moves bytes between a caller's buffer and a vector, at one position that reads, writes and seeks
 * share. A read or write zeroes the reported count, checks its arguments, lets allowance() trim
 * the request, then moves the bytes and updates the position and the remaining room.
 */
#include "platform/vst3/hosting/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Steinberg::Hosting {

namespace {

// Far beyond any state a test writes; a seek past it cannot make a write
// allocate without bound.
constexpr int64 kMaxSize = int64{1} << 31;

// How much of `wanted` a call may move under the chunk size and the
// remaining room; sets `cut` when the room, not the chunk, stopped it.
int64 allowance(int64 wanted, int32 chunk, int64 room, bool& cut) {
  int64 n = wanted;
  if (chunk > 0) n = std::min<int64>(n, chunk);
  cut = false;
  // Wanting 100 with a chunk of 64 and room for 50 gives 50 and a cut; with room for 64 it gives
  // 64 and no cut.
  if (room >= 0 && n > room) {
    n = room;
    cut = true;
  }
  return n;
}

}  // namespace

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
  if (numBytesRead != nullptr) *numBytesRead = 0;
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
  // A seek may leave the position past the end, which counts as nothing available, not as a
  // negative length.
  const int64 available = std::max<int64>(0, static_cast<int64>(bytes_.size()) - pos_);
  bool cut = false;
  // Trimming to the available bytes first keeps the end of the stream from counting as a cut.
  const int64 n = allowance(std::min<int64>(numBytes, available), chunk_, readRoom_, cut);
  if (n > 0) std::memcpy(buffer, bytes_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  if (readRoom_ >= 0) readRoom_ -= n;
  if (numBytesRead != nullptr) *numBytesRead = static_cast<int32>(n);
  return cut ? kResultFalse : kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
  if (numBytesWritten != nullptr) *numBytesWritten = 0;
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
  bool cut = false;
  const int64 n = allowance(numBytes, chunk_, writeRoom_, cut);
  // This comes before any change, so a refused write leaves bytes, position and room as they were.
  if (pos_ + n > kMaxSize) return kOutOfMemory;
  if (n > 0) {
    const size_t end = static_cast<size_t>(pos_ + n);
    // With 4 bytes held and the position at 10, writing 2 grows the vector to 12 and zeroes bytes
    // 4 to 9.
    if (bytes_.size() < end) bytes_.resize(end, 0);
    std::memcpy(bytes_.data() + pos_, buffer, static_cast<size_t>(n));
  }
  pos_ += n;
  if (writeRoom_ >= 0) writeRoom_ -= n;
  if (numBytesWritten != nullptr) *numBytesWritten = static_cast<int32>(n);
  return cut ? kResultFalse : kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
  int64 base = 0;
  switch (mode) {
    case kIBSeekSet:
      base = 0;
      break;
    case kIBSeekCur:
      base = pos_;
      break;
    case kIBSeekEnd:
      base = static_cast<int64>(bytes_.size());
      break;
    default:
      return kInvalidArgument;
  }
  // The first test guards the addition in the second. A negative pos cannot overflow it, because
  // base is never below zero.
  if ((pos > 0 && base > std::numeric_limits<int64>::max() - pos) || base + pos < 0) return kInvalidArgument;
  pos_ = base + pos;
  if (result != nullptr) *result = pos_;
  return kResultOk;
}

tresult MemoryStream::tell(int64* pos) {
  if (pos == nullptr) return kInvalidArgument;
  *pos = pos_;
  return kResultOk;
}

}  // namespace Steinberg::Hosting
