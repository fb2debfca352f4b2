// What the chunk reader, the chunk writer and the audio files built on them
// share: four-character chunk ids and the result codes of chunk files.
#pragma once

#include <cstdint>

// A chunk id as the uint32 its four characters make when read big-endian,
// so "RIFF" is 0x52494646 whatever the file's byte order.
constexpr uint32_t QvIFFId(const char (&text)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[3]));
}

namespace QvIFF {

constexpr uint32_t kForm = QvIFFId("FORM");
constexpr uint32_t kList = QvIFFId("LIST");
constexpr uint32_t kRiff = QvIFFId("RIFF");

// Only these three chunks hold a form type and nested chunks.
constexpr bool IsGroup(uint32_t id) {
  return id == kForm || id == kList || id == kRiff;
}

// A group is not the one asked for (id or form type).
constexpr int32_t kUnexpectedGroup = -8400;
// A read would cross the end of the innermost open group.
constexpr int32_t kPastGroupEnd = -8401;
// Not a file of the expected kind, or a chunk it needs is missing or larger
// than what holds it.
constexpr int32_t kBadFile = -8402;
// A file of the right kind whose content is not supported.
constexpr int32_t kUnsupported = -8403;

}  // namespace QvIFF
