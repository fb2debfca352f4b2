// The host state: five tagged chunks (module version, globals, MIDI
// assignments, slots A and B), written whole and restored chunk by chunk.
#include <cstring>
#include <memory>

#include "plugin/core/base/byte_order.h"
#include "plugin/core/base/core_result.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/params/variant_data.h"
#include "plugin/core/presets/preset_image_bytes.h"
#include "plugin/core/presets/preset_image_layout.h"
#include "plugin/core/presets/state_reader.h"
#include "plugin/core/processor/plugin_processor.h"

namespace C = QvStateChunks;
namespace L = QvPresetImageLayout;

namespace {

// Writes the processor's state as a row of tagged chunks and restores it in two phases. SetState
// first finds, checks and decodes everything into temporaries, and only then replaces the globals,
// assignments and both slots, points current_ at the selected one and applies it to the engine.
// GetState builds the same chunks through AppendChunk. LoadStateChunkPreset takes a single slot
// out of a state and leaves the rest alone.
constexpr int32_t kOtherVariantsImage = -425;

// Fills 16 bytes: tag, version, then the size as two little-endian words, low one first. A size of
// 0x100000002 stores 2 at offset 8 and 1 at offset 12.
void WriteHeader(uint8_t out[C::kHeaderBytes], uint32_t tag, uint64_t payloadSize) {
  QvByteOrder::StoreU32LE(out, tag);
  QvByteOrder::StoreU32LE(out + 4, C::kVersion);
  QvByteOrder::StoreU32LE(out + 8, static_cast<uint32_t>(payloadSize));
  QvByteOrder::StoreU32LE(out + 12, static_cast<uint32_t>(payloadSize >> 32));
}

bool AppendChunk(QvBuffer& out, uint32_t tag, const uint8_t* payload, uint64_t size) {
  uint8_t header[C::kHeaderBytes];
  WriteHeader(header, tag, size);
  return out.Append(header, sizeof header) && out.Append(payload, size);
}

// Whether the state's slot chunk of tag, one LoadStateChunkPreset would
// read, holds a well-formed image another variant made.
bool HoldsOtherVariantsImage(uint32_t tag, const void* data, uint64_t size) {
  const void* payload = nullptr;
  QvStateChunkHeader header{};
  // The length is checked before any image field is read. A missing, short or malformed chunk
  // counts as not foreign and is left to SetState's later checks, which report it with their own
  // codes.
  if (QvPluginProcessor2::FindStateChunk(tag, data, size, &payload, &header) != 0 ||
      header.version != C::kVersion || header.payloadSize < L::kBytes)
    return false;
  const uint8_t* image = static_cast<const uint8_t*>(payload);
  return QvByteOrder::LoadU32LE(image + L::kSizeAt) == L::kBytes &&
         QvByteOrder::LoadU32LE(image + L::kVersionAt) == L::kVersion &&
         image[L::kProductAt] != QvVariantRecord().product;
}

// The product's own standalone hosts keep their second layout value.
bool IsOwnStandalone(uint32_t hostId) {
  return hostId >= 13 && hostId <= 15;
}

}  // namespace

void QvPluginProcessor2::WriteGlobals(uint8_t out[kGlobalsBytes]) const {
  // Clears the gaps between the fields, so equal settings give equal bytes.
  std::memset(out, 0, kGlobalsBytes);
  QvWriteParamValue(masterBypass_, out + C::kMasterBypassAt);
  QvWriteParamValue(abSelection_, out + C::kAbSelectionAt);
  QvWriteParamValue(layout_, out + C::kLayoutAt);
  QvWriteParamValue(layoutSecond_, out + C::kLayoutSecondAt);
  for (uint32_t s = 0; s < 2; ++s) {
    QvWriteParamValue(cleanModified_[s], out + C::kCleanModifiedAt[s]);
    // In host state these say whether the slot was modified.
    out[C::kModifiedByteAt[s]] = modified_[s];
  }
  std::memcpy(out + C::kLastPathAt, lastPresetPath_, C::kLastPathBytes);
}

// Reads without checking lengths; the caller must pass a full globals block.
void QvPluginProcessor2::ReadGlobals(const uint8_t in[kGlobalsBytes]) {
  masterBypass_ = QvReadParamValue(in + C::kMasterBypassAt);
  abSelection_ = QvReadParamValue(in + C::kAbSelectionAt);
  layout_ = QvReadParamValue(in + C::kLayoutAt);
  // For host ids 13 to 15 the value already in the processor stays and the stored one is passed
  // over.
  if (!IsOwnStandalone(hostId_)) layoutSecond_ = QvReadParamValue(in + C::kLayoutSecondAt);
  for (uint32_t s = 0; s < 2; ++s) cleanModified_[s] = QvReadParamValue(in + C::kCleanModifiedAt[s]);
  std::memcpy(lastPresetPath_, in + C::kLastPathAt, C::kLastPathBytes);
  // The stored bytes need not contain a terminator, so one is forced into the last place.
  lastPresetPath_[C::kLastPathBytes - 1] = 0;
}

// Slot 0 is A; any other number is taken as B.
bool QvPluginProcessor2::BuildPresetChunk(uint32_t slot, QvBuffer& out) const {
  uint8_t image[QvPresetImageLayout::kBytes];
  QvWritePresetImage(slot == 0 ? presetA_ : presetB_, image);
  return AppendChunk(out, slot == 0 ? C::kPresetATag : C::kPresetBTag, image, sizeof image);
}

int32_t QvPluginProcessor2::GetState(QvBuffer& out) {
  // A buffer the caller holds locked is not ours to write; saying 0 would
  // let the host store an empty state.
  if (out.IsLocked()) return QvCoreResult::kBadArgument;
  out.Reset();
  uint8_t module[C::kModuleBytes];
  QvByteOrder::StoreU32LE(module, GetPackedModuleVersion());
  uint8_t globals[kGlobalsBytes];
  WriteGlobals(globals);
  uint8_t midi[kMidiAssignBytes];
  WriteMidiAssignments(midi);
  // The chain stops at the first append that fails, and the caller then gets an error instead of
  // 0; the buffer may by then hold part of a state.
  const bool written = out.Reserve(C::kStateBytes) &&
                       AppendChunk(out, C::kModuleTag, module, sizeof module) &&
                       AppendChunk(out, C::kGlobalsTag, globals, sizeof globals) &&
                       AppendChunk(out, C::kMidiTag, midi, sizeof midi) &&
                       BuildPresetChunk(0, out) && BuildPresetChunk(1, out);
  return written ? 0 : QvUndoHistory::kCannotStore;
}

int32_t QvPluginProcessor2::FindStateChunk(uint32_t tag, const void* data, uint64_t size,
                                           const void** payload, QvStateChunkHeader* header) {
  return QvFindStateChunk(tag, data, size, payload, header);
}

// Passes apply as false, so the engine is not touched even when the slot is current;
// LoadPresetImage still rebuilds the dictionary then. A chunk of another version leaves the slot
// alone and returns 0, so 0 does not prove that anything was loaded.
int32_t QvPluginProcessor2::LoadStateChunkPreset(uint32_t slot, const void* data, uint64_t size) {
  if (data == nullptr || size == 0) return QvCoreResult::kBadArgument;
  const void* payload = nullptr;
  QvStateChunkHeader header{};
  if (FindStateChunk(slot == 0 ? C::kPresetATag : C::kPresetBTag, data, size, &payload, &header) != 0)
    return QvCoreResult::kBadArgument;
  if (header.version != C::kVersion) return 0;
  return LoadPresetImage(static_cast<const uint8_t*>(payload), header.payloadSize, false,
                         static_cast<int32_t>(slot));
}

int32_t QvPluginProcessor2::SetState(const void* data, uint64_t size) {
  if (data == nullptr || size == 0) return QvCoreResult::kBadArgument;
  const void* payload = nullptr;
  QvStateChunkHeader header{};
  // The module chunk serves as the gate: without one of exactly this version and size, nothing
  // else is looked at.
  if (FindStateChunk(C::kModuleTag, data, size, &payload, &header) != 0 || header.version != C::kVersion ||
      header.payloadSize != C::kModuleBytes)
    return QvCoreResult::kBadArgument;
  // Another variant's state is refused whole: its globals and controller
  // assignments name that variant's parameters, and its presets can never be
  // loaded here.
  if (HoldsOtherVariantsImage(C::kPresetATag, data, size) || HoldsOtherVariantsImage(C::kPresetBTag, data, size))
    return kOtherVariantsImage;

  // Checked whole before anything changes: a state cut anywhere, or missing
  // a chunk, leaves the processor as it was.
  QvStateChunksView view;
  if (QvReadStateChunks(data, size, &view) != 0 || !QvMidiChunkIsWhole(view.midi)) return QvCoreResult::kBadArgument;
  // Both images are decoded before either slot is written. If B turns out bad after A decoded
  // well, the old A is still in place.
  auto slots = std::make_unique<QvPresetImage[]>(2);
  for (uint32_t s = 0; s < 2; ++s) {
    const int32_t r = QvDecodePresetImage(view.preset[s], view.presetBytes[s], slots[s]);
    if (r < 0) return r;
  }

  // From here on the processor changes, and no later step returns an error.
  ReadGlobals(view.globals);
  ReadMidiAssignments(view.midi);
  presetA_ = slots[0];
  presetB_ = slots[1];

  // The old entries refer to presets that no longer exist in the slots.
  ClearHistory();
  // The integer is read only if the stored type says it is one. Integer 1 selects B; 0, 2 or a
  // value of another type selects A, and the selection is then rewritten to match.
  const bool b = abSelection_.type == kQvValueInt && abSelection_.value.i == 1;
  current_ = b ? &presetB_ : &presetA_;
  // The selection always names the current slot.
  abSelection_ = QvIntValue(b ? 1 : 0);
  // Has to come between setting current_ and ApplyPreset. For the current image ApplyPreset uses
  // the shared dictionary, which until now was built for the slot selected before.
  RebuildDictionary();
  ApplyPreset(current_, true, true);
  // The values just read by ReadGlobals carry each slot's modified flag in their first byte.
  for (uint32_t s = 0; s < 2; ++s) modified_[s] = cleanModified_[s].value.bytes[0];
  return 0;
}

// The count takes 4 bytes and each entry 8: the parameter id, the controller at offset 4, and
// three bytes left zero. Entry 2 thus starts at 4 + 16 = 20, with its controller at 24.
void QvPluginProcessor2::WriteMidiAssignments(uint8_t out[kMidiAssignBytes]) const {
  std::memset(out, 0, kMidiAssignBytes);
  QvByteOrder::StoreU32LE(out, midiAssigns_.count);
  for (uint32_t i = 0; i < midiAssigns_.count && i < kMaxMidiAssigns; ++i) {
    uint8_t* entry = out + 4 + 8 * i;
    QvByteOrder::StoreU32LE(entry, midiAssigns_.items[i].parameterId);
    entry[4] = midiAssigns_.items[i].controller;
  }
}

bool QvPluginProcessor2::ReadMidiAssignments(const uint8_t in[kMidiAssignBytes]) {
  MidiAssignList list;
  list.count = QvByteOrder::LoadU32LE(in);
  // Refused before the loop, as the list has room for kMaxMidiAssigns entries and no more. Working
  // on a local list leaves the present assignments untouched on refusal.
  if (list.count > kMaxMidiAssigns) return false;
  for (uint32_t i = 0; i < list.count; ++i) {
    const uint8_t* entry = in + 4 + 8 * i;
    list.items[i].parameterId = QvByteOrder::LoadU32LE(entry);
    list.items[i].controller = entry[4];
  }
  // Rebuilds the controller map; the last controller values stay.
  SetMidiAssignList(list);
  return true;
}
