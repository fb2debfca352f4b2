// The two byte layouts in which an impulse response travels to the engine,
// all integers little-endian:
//
//   QvIRBlob  "QvIR", layout version 1, total size, 32-byte name, premium,
//             original, pbn, sample count, channel count; samples from byte 64
//   legacy    32-byte name, sample count, channel count; samples from byte 40
//
// Samples are IEEE 32-bit floats, count × channels of them. The name is
// UTF-8, at most 31 bytes, NUL-terminated and zero-padded.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"

namespace QvIRBlob {

constexpr uint32_t kHeaderSize = 64;
constexpr uint32_t kLegacyHeaderSize = 40;
constexpr uint32_t kLayoutVersion = 1;
constexpr uint32_t kNameBytes = 32;

// What a header carries besides its magic, version and size.
struct Header {
  QvString name;
  uint32_t premium = 0;
  uint32_t original = 0;
  uint32_t pbn = 0;
  uint32_t count = 0;
  uint32_t channels = 0;
};

// Bytes of a whole blob of count × channels samples after `headerSize`.
constexpr uint64_t BlobSize(uint32_t headerSize, uint32_t count, uint32_t channels) {
  return headerSize + 4ull * count * channels;
}

// The name field: the text cut to 31 bytes at a character boundary, so the
// field is always whole UTF-8, then NUL and zeros.
void StoreName(uint8_t* field, const QvString& name);

// The headers into zeroed memory of at least their size; the total size
// written is that of count × channels samples.
void StoreHeader(uint8_t* at, const Header& header);
void StoreLegacyHeader(uint8_t* at, const Header& header);

// The magic "QvIR" in the first 4 bytes, and the header fields of a block
// of at least kHeaderSize bytes; the name is read up to its NUL, at most
// 32 bytes.
bool HasMagic(const uint8_t* data);
Header LoadHeader(const uint8_t* data);

}  // namespace QvIRBlob
