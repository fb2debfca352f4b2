/*
 * Writes and finds tagged blocks in a stream, building each integer byte by byte so that the
 * machine's own byte order plays no part. The writer puts out an eight-byte header and then the
 * bytes. The finder scans for the tag and, when it succeeds, leaves the stream at the block's
 * first content byte, so a second search from there looks inside the block just found.
 */
#include "standalone/hosting/session_blocks.h"

using namespace Steinberg;

namespace {

bool Done(tresult r) { return r == kResultOk || r == kNotImplemented; }

void PutLe32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetLe32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

// Four bytes read as one word; false when the read fails or comes short.
bool ReadWord(IBStream* stream, uint32_t& word) {
  uint8_t bytes[4];
  int32 got = 0;
  // Done also accepts kNotImplemented, so the byte count, 0 until the stream sets it, is what
  // proves that a whole word arrived.
  if (!Done(stream->read(bytes, 4, &got)) || got != 4) return false;
  word = GetLe32(bytes);
  return true;
}

}  // namespace

int32_t KtrWriteStateBlock(uint32_t tag, Hosting::MemoryStream* source, IBStream* target) {
  if (source == nullptr || target == nullptr) return -4;
  const std::vector<uint8>& bytes = source->bytes();
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  uint8_t header[8];
  PutLe32(header, tag);
  PutLe32(header + 4, size);
  int32 written = 0;
  if (!Done(target->write(header, 8, &written))) return -1;
  if (size != 0 && !Done(target->write(const_cast<uint8*>(bytes.data()), static_cast<int32>(size), &written))) {
    return -1;
  }
  return 0;
}

int32_t KtrFindStateBlock(uint32_t tag, IBStream* stream, uint32_t* size) {
  if (stream == nullptr) return -4;
  int64 start = 0, end = 0;
  if (!Done(stream->tell(&start)) || !Done(stream->seek(0, IBStream::kIBSeekEnd, &end)) ||
      !Done(stream->seek(start, IBStream::kIBSeekSet, nullptr))) {
    return -1;
  }
  int64 found = -1;
  // A tag may stand at any offset, so the scan moves one byte at a time and stops when fewer than
  // four remain: from 0 in an 8-byte stream, the last offset tried is 4.
  for (int64 at = start; end - at >= 4; ++at) {
    uint32_t word = 0;
    if (!Done(stream->seek(at, IBStream::kIBSeekSet, nullptr)) || !ReadWord(stream, word)) break;
    if (word == tag) {
      found = at;
      break;
    }
  }
  stream->seek(start, IBStream::kIBSeekSet, nullptr);
  if (found < 0) return -1;
  uint32_t word = 0, blockSize = 0;
  if (!Done(stream->seek(found, IBStream::kIBSeekSet, nullptr)) || !ReadWord(stream, word) || word != tag ||
      !ReadWord(stream, blockSize)) {
    return -1;
  }
  if (size != nullptr) *size = blockSize;
  return 0;
}
