// The tagged chunks of the processor's host state: a 16-byte header {uint32
// tag, uint32 version, uint64 payload size}, little-endian, then the
// payload; the next header follows the payload.
#pragma once

#include <cstdint>

struct QvStateChunkHeader {
  uint32_t tag;
  uint32_t version;
  uint64_t payloadSize;
};

namespace QvStateChunks {

constexpr uint32_t kHeaderBytes = 16;
constexpr uint32_t kVersion = 1;

// The tag whose little-endian bytes read the four characters in file order.
constexpr uint32_t Tag(const char (&text)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24;
}

constexpr uint32_t kModuleTag = Tag("RHCP");
constexpr uint32_t kGlobalsTag = Tag("VGCP");
constexpr uint32_t kMidiTag = Tag("AMCP");
constexpr uint32_t kPresetATag = Tag("ADCP");
constexpr uint32_t kPresetBTag = Tag("BDCP");
static_assert(kPresetBTag == kPresetATag + 1, "slot B's tag follows slot A's");

constexpr uint32_t kModuleBytes = 4;
constexpr uint32_t kGlobalsBytes = 4144;
constexpr uint32_t kMidiBytes = 2052;
constexpr uint32_t kMidiMaxAssigns = 256;
constexpr uint32_t kStateBytes = 5 * kHeaderBytes + kModuleBytes + kGlobalsBytes + kMidiBytes + 2 * 11530;
static_assert(kStateBytes == 29340, "the host state's size");

// The globals block: six 8-byte values, then the last preset path.
constexpr uint32_t kMasterBypassAt = 0;
constexpr uint32_t kAbSelectionAt = 8;
constexpr uint32_t kLayoutAt = 16;
constexpr uint32_t kLayoutSecondAt = 24;
constexpr uint32_t kCleanModifiedAt[2] = {32, 40};
constexpr uint32_t kModifiedByteAt[2] = {36, 44};
constexpr uint32_t kLastPathAt = 48;
constexpr uint32_t kLastPathBytes = 4096;

}  // namespace QvStateChunks
