// The component's state as hosts keep it in their projects: the variant's
// tag and the blob's length, both little-endian u32, then the processor's
// state blob. The component and the controller unwrap it the same way.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vst3/bstream.h"

namespace Steinberg::Vst {

// Reads the whole stream into bytes and finds the blob in it. -> kResultOk
// with *blob set to the blob (of *length bytes) for a stream of this
// variant; kResultOk with *blob null for a stream of another variant or of
// 8 bytes or fewer, which hosts keep and which is left alone; kResultFalse
// for a length past the bytes read or a stream that cannot seek; a failed
// read's own result.
tresult QvReadStateStream(IBStream* stream, uint32_t tag, std::vector<uint8_t>& bytes, const uint8_t** blob,
                          uint32_t* length);

}  // namespace Steinberg::Vst
