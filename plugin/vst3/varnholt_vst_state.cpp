// The component's state as hosts keep it in their projects: the variant's
// tag and the blob's length, both little-endian u32, then the processor's
// state blob.
#include <limits>
#include <vector>

#include "foundation/qv_buffer.h"
#include "plugin/core/base/byte_order.h"
#include "plugin/vst3/varnholt_vst.h"

namespace Steinberg::Vst {

namespace {

// Every byte, or false: a short write leaves the host with a state that
// would not restore.
bool WriteAll(IBStream* stream, const void* data, uint32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const int32 ask = size > static_cast<uint32_t>(std::numeric_limits<int32>::max())
                          ? std::numeric_limits<int32>::max()
                          : static_cast<int32>(size);
    int32 written = 0;
    const tresult r = stream->write(const_cast<uint8_t*>(bytes), ask, &written);
    if (r != kResultOk || written <= 0 || written > ask) return false;
    bytes += written;
    size -= static_cast<uint32_t>(written);
  }
  return true;
}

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

tresult QvVarnholtVST::getState(IBStream* state) {
  if (state == nullptr || processor_ == nullptr) return kResultFalse;
  QvBuffer blob;
  processor_->Lock();
  const int32_t r = processor_->GetState(blob);
  processor_->Unlock();
  if (r < 0 || blob.GetLength() > std::numeric_limits<uint32_t>::max()) return kResultFalse;
  const auto length = static_cast<uint32_t>(blob.GetLength());
  uint8_t head[8];
  QvByteOrder::StoreU32LE(head, stateTag_);
  QvByteOrder::StoreU32LE(head + 4, length);
  if (!WriteAll(state, head, sizeof head)) return kResultFalse;
  if (length > 0 && !WriteAll(state, blob.GetBlock(), length)) return kResultFalse;
  return kResultOk;
}

tresult QvVarnholtVST::setState(IBStream* state) {
  if (state == nullptr) return kResultFalse;
  int64 size = 0;
  if (state->seek(0, IBStream::kIBSeekEnd, &size) != kResultOk || size < 0) return kResultFalse;
  if (state->seek(0, IBStream::kIBSeekSet, nullptr) != kResultOk) return kResultFalse;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  int64 got = 0;
  const tresult read = ReadAll(state, bytes.data(), size, &got);
  // A stream of another variant, or one too short to hold anything, is
  // kept by the host in its projects: accepted, and left alone.
  if (read != kResultOk || got <= 8) return read;
  if (QvByteOrder::LoadU32LE(bytes.data()) != stateTag_) return kResultOk;
  const uint32_t length = QvByteOrder::LoadU32LE(bytes.data() + 4);
  // A length past the bytes read would make the processor read past them.
  if (length > static_cast<uint64_t>(got) - 8) return kResultFalse;
  if (processor_ == nullptr) return kResultFalse;
  processor_->Lock();
  const int32_t r = processor_->SetState(bytes.data() + 8, length);
  processor_->Unlock();
  return r < 0 ? kResultFalse : kResultOk;
}

}  // namespace Steinberg::Vst
