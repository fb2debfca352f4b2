// One entry of the resource bundle as the resource streams see it: a kind, a
// length, and a block source that produces the entry's stored bytes in order
// and can start over from the first of them.
#pragma once

#include <cstdint>

class IQvResourceBlockSource {
 public:
  virtual ~IQvResourceBlockSource() = default;

  // Forgets any decoding state; the next ReadBlock starts at stored byte 0.
  // -> 0 or a negative code.
  virtual int32_t Restart() = 0;
  // Delivers the next n stored bytes (n at most a stream block), decoded,
  // into dst, which holds the block and 32 bytes more; *produced gets the
  // number of decoded bytes. Calls run in order from 0 after a Restart, so
  // sourcePos is the count of stored bytes taken so far. -> 0 or a negative
  // code.
  virtual int32_t ReadBlock(uint32_t sourcePos, uint32_t n, uint8_t* dst, int32_t* produced) = 0;

 protected:
  IQvResourceBlockSource() = default;
  IQvResourceBlockSource(const IQvResourceBlockSource&) = default;
  IQvResourceBlockSource& operator=(const IQvResourceBlockSource&) = default;
};

// Resource kinds, as the engine asks for its streams.
constexpr uint32_t kQvResourceImagePack = 0;
constexpr uint32_t kQvResourceModelDatabase = 1;
constexpr uint32_t kQvResourceEntryIndex = 2;

struct QvResourceEntry {
  uint32_t kind = 0;
  uint32_t length = 0;        // logical bytes: what the engine may read
  uint32_t storedLength = 0;  // bytes the block source delivers in all
  IQvResourceBlockSource* source = nullptr;
};
