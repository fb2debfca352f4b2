// The processor's host state read whole before any of it is used: the five
// chunks (module version, globals, MIDI assignments, slots A and B), each
// present, of its version and size, inside the bytes. The processor's
// SetState and the VST3 controller read a state through it, so that both
// take the same bytes the same way.
#pragma once

#include <cstdint>

#include "plugin/core/params/param_def.h"
#include "plugin/core/presets/preset_image.h"
#include "plugin/core/presets/state_chunks.h"

struct QvStateChunksView {
  const uint8_t* module = nullptr;   // QvStateChunks::kModuleBytes
  const uint8_t* globals = nullptr;  // QvStateChunks::kGlobalsBytes
  const uint8_t* midi = nullptr;     // QvStateChunks::kMidiBytes
  const uint8_t* preset[2] = {nullptr, nullptr};
  uint64_t presetBytes[2] = {0, 0};
};

// The first chunk of tag in data. -> 0 with payload and header filled, or
// -4 when it is not there or its payload would run past the end.
int32_t QvFindStateChunk(uint32_t tag, const void* data, uint64_t size, const void** payload,
                         QvStateChunkHeader* header);

// Every chunk of the state. -> 0 with view filled, or -4, view untouched, for
// a chunk missing, of another version or size, or running past the end.
int32_t QvReadStateChunks(const void* data, uint64_t size, QvStateChunksView* view);

// A preset image of the linked variant in its stored form (size bytes),
// brought up to date, into out. -> 0, or -425, out untouched, for an image
// of another size, version or product.
int32_t QvDecodePresetImage(const uint8_t* image, uint64_t size, QvPresetImage& out);

// Whether the MIDI assignment chunk's count fits its 256 records.
bool QvMidiChunkIsWhole(const uint8_t midi[QvStateChunks::kMidiBytes]);

// What a state sets each of count host rows to, as host values, read from
// its bytes alone: the globals from the globals chunk, preset ids from the
// slot the state selects, the command row 0x20000 off. found[k] says
// whether row k has a value. -> 0, or the refusal of QvReadStateChunks or
// QvDecodePresetImage
int32_t QvReadStateHostValues(const void* data, uint64_t size, const QvParamDef* rows, uint32_t count,
                              float* hostValues, bool* found);
