// A block source over bytes in memory that counts its restarts and reads,
// insists on being read in order from 0 after each restart, and can be told
// to fail.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "plugin/core/adapter/resource_entry.h"

class CountingBlockSource : public IQvResourceBlockSource {
 public:
  explicit CountingBlockSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  int32_t Restart() override {
    ++restarts;
    next_ = 0;
    return failRestart;
  }
  int32_t ReadBlock(uint32_t sourcePos, uint32_t n, uint8_t* dst, int32_t* produced) override {
    ++reads;
    *produced = 0;
    if (failReadsFrom >= 0 && reads > failReadsFrom) return failCode;
    if (sourcePos != next_) ++outOfOrder;
    if (sourcePos > bytes_.size() || n > bytes_.size() - sourcePos) return -99;
    std::memcpy(dst, bytes_.data() + sourcePos, n);
    next_ = sourcePos + n;
    *produced = static_cast<int32_t>(n);
    return 0;
  }

  QvResourceEntry Entry(uint32_t kind) {
    QvResourceEntry e;
    e.kind = kind;
    e.length = static_cast<uint32_t>(bytes_.size());
    e.storedLength = e.length;
    e.source = this;
    return e;
  }

  int restarts = 0;
  int reads = 0;
  int outOfOrder = 0;
  int32_t failRestart = 0;   // what Restart answers
  int failReadsFrom = -1;    // reads after this many fail with failCode
  int32_t failCode = -77;

 private:
  std::vector<uint8_t> bytes_;
  uint32_t next_ = 0;
};

// Byte k of a test entry: told apart from its neighbours and from the bytes a
// block further on.
inline uint8_t PatternByte(uint64_t k) { return static_cast<uint8_t>((k * 7 + (k >> 8) * 13 + (k >> 16)) & 0xFF); }

inline std::vector<uint8_t> PatternBytes(uint64_t n) {
  std::vector<uint8_t> v(n);
  for (uint64_t k = 0; k < n; ++k) v[k] = PatternByte(k);
  return v;
}
