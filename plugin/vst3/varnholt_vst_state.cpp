// The component's state as hosts keep it in their projects: the variant's
// tag and the blob's length, both little-endian u32, then the processor's
// state blob.
#include <limits>
#include <vector>

#include "foundation/qv_buffer.h"
#include "plugin/core/base/byte_order.h"
#include "plugin/vst3/state_stream.h"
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
  std::vector<uint8_t> bytes;
  const uint8_t* blob = nullptr;
  uint32_t length = 0;
  const tresult read = QvReadStateStream(state, stateTag_, bytes, &blob, &length);
  // A stream of another variant, or one too short to hold anything, is
  // kept by the host in its projects: accepted, and left alone.
  if (read != kResultOk || blob == nullptr) return read;
  if (processor_ == nullptr) return kResultFalse;
  processor_->Lock();
  const int32_t r = processor_->SetState(blob, length);
  processor_->Unlock();
  return r < 0 ? kResultFalse : kResultOk;
}

}  // namespace Steinberg::Vst
