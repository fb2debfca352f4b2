// The host state's chunks and what their values say, read without touching
// a processor.
#include "plugin/core/presets/state_reader.h"

#include <cstring>
#include <memory>

#include "plugin/core/base/byte_order.h"
#include "plugin/core/base/core_result.h"
#include "plugin/core/params/param_host_values.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/params/variant_data.h"
#include "plugin/core/presets/preset_image_bytes.h"
#include "plugin/core/presets/preset_image_normalise.h"

namespace C = QvStateChunks;
namespace L = QvPresetImageLayout;

namespace {

constexpr int32_t kOtherImage = -425;
constexpr uint32_t kCommandRow = 0x20000;
// This id is left out of kGlobals because its row gets the slot worked out from the selection, 0
// or 1, and not the stored value.
constexpr uint32_t kAbSelectionId = 0x1f001;

// The globals block's values by id, as the processor reads them.
struct GlobalAt {
  uint32_t id;
  uint32_t at;
};
// Each place holds an 8-byte value, the kind first and the value 4 bytes later: 0x1f002 has its
// kind at 32 and its value at 36.
constexpr GlobalAt kGlobals[] = {{kQvIdMasterBypass, C::kMasterBypassAt}, {0x1f200, C::kLayoutAt},
                                 {0x1f201, C::kLayoutSecondAt},          {0x1f002, C::kCleanModifiedAt[0]},
                                 {0x1f003, C::kCleanModifiedAt[1]}};

// The chunk of tag at exactly bytes of version 1, or null.
const uint8_t* FindWhole(uint32_t tag, const void* data, uint64_t size, uint64_t bytes) {
  const void* payload = nullptr;
  QvStateChunkHeader header{};
  // Only the first chunk of the tag is tried: if its version or size is wrong, a later one with
  // the same tag is not looked for. The result points into data, so data has to outlive it.
  if (QvFindStateChunk(tag, data, size, &payload, &header) != 0 || header.version != C::kVersion ||
      header.payloadSize != bytes)
    return nullptr;
  return static_cast<const uint8_t*>(payload);
}

}  // namespace

int32_t QvFindStateChunk(uint32_t tag, const void* data, uint64_t size, const void** payload,
                         QvStateChunkHeader* header) {
  if (data == nullptr || size == 0 || payload == nullptr || header == nullptr) return QvCoreResult::kBadArgument;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  uint64_t at = 0;
  // A step is taken only when it fits into the bytes left, so at never passes size and size - at
  // can't wrap. Chunks may come in any order. A 4-byte module chunk at 0 puts the next header at
  // 16 + 4 = 20.
  while (size - at >= C::kHeaderBytes) {
    const uint32_t found = QvByteOrder::LoadU32LE(bytes + at);
    const uint64_t payloadSize = static_cast<uint64_t>(QvByteOrder::LoadU32LE(bytes + at + 8)) |
                                 static_cast<uint64_t>(QvByteOrder::LoadU32LE(bytes + at + 12)) << 32;
    const uint64_t left = size - at - C::kHeaderBytes;
    if (found == tag) {
      // A payload that would run past the end: the chunk is not there.
      if (payloadSize > left) return QvCoreResult::kBadArgument;
      header->tag = found;
      header->version = QvByteOrder::LoadU32LE(bytes + at + 4);
      header->payloadSize = payloadSize;
      *payload = bytes + at + C::kHeaderBytes;
      return 0;
    }
    const uint64_t skip = static_cast<uint32_t>(payloadSize);
    if (skip > left) break;
    at += C::kHeaderBytes + skip;
  }
  return QvCoreResult::kBadArgument;
}

int32_t QvReadStateChunks(const void* data, uint64_t size, QvStateChunksView* view) {
  if (view == nullptr) return QvCoreResult::kBadArgument;
  // The pointers are gathered in a local, so that view changes only when all five chunks are
  // found. Null data needs no test here, as each search then fails.
  QvStateChunksView found;
  found.module = FindWhole(C::kModuleTag, data, size, C::kModuleBytes);
  found.globals = FindWhole(C::kGlobalsTag, data, size, C::kGlobalsBytes);
  found.midi = FindWhole(C::kMidiTag, data, size, C::kMidiBytes);
  for (uint32_t s = 0; s < 2; ++s) {
    found.preset[s] = FindWhole(s == 0 ? C::kPresetATag : C::kPresetBTag, data, size, L::kBytes);
    found.presetBytes[s] = L::kBytes;
  }
  if (found.module == nullptr || found.globals == nullptr || found.midi == nullptr || found.preset[0] == nullptr ||
      found.preset[1] == nullptr)
    return QvCoreResult::kBadArgument;
  *view = found;
  return 0;
}

int32_t QvDecodePresetImage(const uint8_t* image, uint64_t size, QvPresetImage& out) {
  // Eight bytes are enough to read the size and version words, so a shorter buffer is a bad
  // argument, while one from 8 to 11,529 bytes gets -425. Bytes past 11,530 are ignored.
  if (image == nullptr || size < 8) return QvCoreResult::kBadArgument;
  if (QvByteOrder::LoadU32LE(image + L::kSizeAt) != L::kBytes ||
      QvByteOrder::LoadU32LE(image + L::kVersionAt) != L::kVersion || size < L::kBytes)
    return kOtherImage;
  // Brought up to date in a copy: the bytes may be the host's.
  auto bytes = std::make_unique<uint8_t[]>(L::kBytes);
  if (!NormalisePresetImage(image, size, bytes.get())) return kOtherImage;
  // Decoding goes to a separate image because the product is checked only afterwards, and a
  // refusal has to leave out untouched.
  auto decoded = std::make_unique<QvPresetImage>();
  QvReadPresetImage(bytes.get(), *decoded);
  if (decoded->product != QvVariantRecord().product) return kOtherImage;
  // The flag says whether the preset is a store preset; a value that is
  // neither no nor yes counts as yes, so saving it keeps it wrapped.
  if (decoded->premium > 1) decoded->premium = 1;
  out = *decoded;
  return 0;
}

bool QvMidiChunkIsWhole(const uint8_t midi[C::kMidiBytes]) {
  // The block is a 4-byte count and 256 records of 8 bytes, 4 + 2048 = 2052, so a count of 256
  // passes and 257 does not. QvReadStateChunks looks only at the chunk's size, so the count needs
  // this call as well.
  return QvByteOrder::LoadU32LE(midi) <= C::kMidiMaxAssigns;
}

int32_t QvReadStateHostValues(const void* data, uint64_t size, const QvParamDef* rows, uint32_t count,
                              float* hostValues, bool* found) {
  QvStateChunksView view;
  int32_t r = QvReadStateChunks(data, size, &view);
  if (r < 0) return r;
  const TorsaCore_Param_Value selection = QvReadParamValue(view.globals + C::kAbSelectionAt);
  // Only an int 1 selects slot B; an int 2 or a float 1.0 gives slot A. Just the selected image is
  // decoded, so a bad image in the other slot does not refuse the state.
  const uint32_t slot = selection.type == kQvValueInt && selection.value.i == 1 ? 1 : 0;
  auto image = std::make_unique<QvPresetImage>();
  r = QvDecodePresetImage(view.preset[slot], view.presetBytes[slot], *image);
  if (r < 0) return r;

  const uint32_t values = image->valueCount < L::kMaxValues ? image->valueCount : L::kMaxValues;
  for (uint32_t k = 0; k < count; ++k) {
    // The id's upper bits choose the source: 0x1f200 & 0xff0000 is 0x10000, a global, while 0xd00
    // gives 0, a preset value. The selection id also falls into the globals group, so it has to be
    // tested before it.
    const uint32_t id = rows[k].id;
    TorsaCore_Param_Value value{};
    if (id == kCommandRow) {
      value = QvBoolValue(false);
    } else if (id == kAbSelectionId) {
      value = QvIntValue(static_cast<int32_t>(slot));
    } else if ((id & 0xff0000u) == 0x10000u) {
      for (const GlobalAt& g : kGlobals) {
        if (g.id == id) value = QvReadParamValue(view.globals + g.at);
      }
    } else if ((id & 0xff0000u) == 0) {
      // The first entry of an id is the one that counts, as in the
      // processor's dictionary.
      for (uint32_t v = 0; v < values; ++v) {
        if (image->values[v].id == id) {
          value = image->values[v].value;
          break;
        }
      }
    }
    // A row without a value gets host value 0.0, so callers need found to tell it from a real 0.0.
    // A refusal returns earlier, before either array is written.
    found[k] = value.type != kQvValueNone;
    hostValues[k] = found[k] ? QvParamValueToHostValue(rows[k], value) : 0.0f;
  }
  return 0;
}
