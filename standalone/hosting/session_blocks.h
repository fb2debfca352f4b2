// The tagged blocks of the session file: {tag, size, size bytes}, each
// integer a little-endian 32-bit word, so a tag's characters stand reversed
// on disk ("CORP" for PROC). A stream call counts as done when it answers
// kResultOk or kNotImplemented.
#pragma once

#include <cstdint>

#include "platform/vst3/bstream.h"
#include "platform/vst3/hosting/memory_stream.h"

constexpr uint32_t kKtrTagProc = 0x50524F43;  // 'PROC'
constexpr uint32_t kKtrTagComp = 0x434F4D50;  // 'COMP'

// Writes tag, the low 32 bits of source's size and, when that is not 0,
// source's bytes. 0; -4 a stream is missing; -1 a write failed.
int32_t KtrWriteStateBlock(uint32_t tag, Steinberg::Hosting::MemoryStream* source, Steinberg::IBStream* target);

// Looks for tag at every byte offset from the stream's position on. Found:
// 0, the block's size in *size and the stream right after the size field.
// -1 not found or a read failed (the stream back where it stood); -4 no
// stream.
int32_t KtrFindStateBlock(uint32_t tag, Steinberg::IBStream* stream, uint32_t* size);
