// A byte stream in memory, as hosts give for state, with knobs that make it
// behave like the awkward streams real hosts hand over.
#pragma once

#include <vector>

#include "platform/vst3/bstream.h"
#include "platform/vst3/hosting/kit_object.h"

namespace Steinberg::Hosting {

class MemoryStream : public KitObject<IBStream> {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8> bytes) : bytes_(std::move(bytes)) {}

  // Reads stop at the end with a short count and kResultOk. Writes past the
  // end grow the stream; a gap left by a seek past the end reads as zeros.
  tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override;
  tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
  // A position before the start is refused and changes nothing.
  tresult seek(int64 pos, int32 mode, int64* result) override;
  tresult tell(int64* pos) override;

  // After `total` more bytes the direction fails: a call that does not fit
  // moves what still fits, reports that count and returns kResultFalse.
  // Negative means no limit.
  void failWritesAfter(int64 total) { writeRoom_ = total; }
  void failReadsAfter(int64 total) { readRoom_ = total; }
  // Short transfers: each call moves at most this many bytes and still
  // returns kResultOk, as a pipe would. 0 or less means no limit.
  void setChunkSize(int32 bytes) { chunk_ = bytes; }

  const std::vector<uint8>& bytes() const { return bytes_; }
  int64 position() const { return pos_; }

 private:
  std::vector<uint8> bytes_;
  int64 pos_ = 0;
  int64 writeRoom_ = -1;
  int64 readRoom_ = -1;
  int32 chunk_ = 0;
};

}  // namespace Steinberg::Hosting
