// Hosts may hand the state over in short reads; the blob is unwrapped only
// once every byte the stream says it has is in.
#include "plugin/vst3/state_stream.h"

#include <limits>

#include "plugin/core/base/byte_order.h"

namespace Steinberg::Vst {

namespace {

// Reads up to size bytes, through hosts' short reads. -> the stream's result
tresult ReadAll(IBStream* stream, uint8_t* into, int64 size, int64* got) {
  *got = 0;
  while (*got < size) {
    const int64 left = size - *got;
    const int32 ask = left > std::numeric_limits<int32>::max() ? std::numeric_limits<int32>::max()
                                                               : static_cast<int32>(left);
    int32 read = 0;
    const tresult r = stream->read(into + *got, ask, &read);
    if (r != kResultOk) return r;
    if (read <= 0) break;
    *got += read;
  }
  return kResultOk;
}

}  // namespace

tresult QvReadStateStream(IBStream* stream, uint32_t tag, std::vector<uint8_t>& bytes, const uint8_t** blob,
                          uint32_t* length) {
  *blob = nullptr;
  *length = 0;
  int64 size = 0;
  if (stream->seek(0, IBStream::kIBSeekEnd, &size) != kResultOk || size < 0) return kResultFalse;
  if (stream->seek(0, IBStream::kIBSeekSet, nullptr) != kResultOk) return kResultFalse;
  bytes.assign(static_cast<size_t>(size), 0);
  int64 got = 0;
  const tresult read = ReadAll(stream, bytes.data(), size, &got);
  if (read != kResultOk || got <= 8) return read;
  if (QvByteOrder::LoadU32LE(bytes.data()) != tag) return kResultOk;
  const uint32_t stated = QvByteOrder::LoadU32LE(bytes.data() + 4);
  // A length past the bytes read would make the reader read past them.
  if (stated > static_cast<uint64_t>(got) - 8) return kResultFalse;
  *blob = bytes.data() + 8;
  *length = stated;
  return kResultOk;
}

}  // namespace Steinberg::Vst
