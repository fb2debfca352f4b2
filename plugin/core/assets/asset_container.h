// The asset container: the JSON envelope in which downloadable assets (market
// presets, impulse responses) are stored and exchanged. One JSON object holds
// "schema" (the asset's kind), "version", an optional "meta" object, and the
// payload: its MD5 ("md5", lower-case hex) and length ("size"), optionally
// zlib-deflated ("compression": {"type": "zlib", "decompressed_size",
// "crc32"}), Base64-encoded in "encoded_data" ("encoding": "Base64").
//
// Every tampering a reader can see has a stable code of its own. All
// functions are stateless and take caller-owned buffers.
#pragma once

#include <cstdint>

#include "foundation/qv_buffer.h"
#include "foundation/qv_string.h"
#include "foundation/qv_variant.h"

namespace QvAssetContainer {

// The JSON text cannot be written into the output buffer.
constexpr int32_t kCannotWrite = -1;
// Memory for the payload cannot be had.
constexpr int32_t kNoMemory = -2;
// Not JSON, not an object, "meta" neither absent nor an object, or
// "encoded_data" not a string.
constexpr int32_t kNotAContainer = -8300;
// "compression" names a type other than "zlib".
constexpr int32_t kUnknownCompression = -8302;
// "md5" differs from the plain payload's digest, or the digest failed.
constexpr int32_t kDigestMismatch = -8304;
// Deflating failed (writers).
constexpr int32_t kDeflateFailed = -8305;
// Inflating failed, or its length or CRC-32 differ from what the container
// says, or it claims a length no real payload has.
constexpr int32_t kInflateFailed = -8306;

// The schema of impulse-response containers.
constexpr const char* kImpulseResponseSchema = "QvImpulseResponse";

// A container may claim at most this many plain bytes, and never more than
// zlib's largest ratio (1032) times its stored bytes: what it claims is
// allocated before inflating.
constexpr uint64_t kMaxInflatedSize = uint64_t{64} << 20;
constexpr uint64_t kMaxInflateRatio = 1032;

// The whole container: schema, version and meta (set as far as they were
// read, also when a later step fails) and the plain payload (replaced only on
// success). -> 0 or a code above
int32_t Read(const uint8_t* data, uint64_t size, QvString& schema, uint32_t& version, QvBuffer& payload,
             QvVariant& meta);
// Only schema, version and meta; "encoded_data" is not needed.
int32_t ReadHeader(const uint8_t* data, uint64_t size, QvString& schema, uint32_t& version, QvVariant& meta);
// Builds a container as styled JSON text in out. meta is left out when
// empty. compress deflates the payload (zlib, level 9).
int32_t Write(const QvString& schema, uint32_t version, const QvVariant& meta, const QvBuffer& payload, bool compress,
              QvBuffer& out);
// Write with the impulse-response schema, uncompressed.
int32_t WriteImpulseResponse(const uint8_t* data, uint64_t size, const QvVariant& meta, uint32_t version,
                             QvBuffer& out);

// data is a block from malloc that the caller owns. On success the block is
// freed and data and size name a new malloc block with the plain payload
// that "compression" describes; on failure both are untouched.
int32_t InflateSection(const QvVariant& compression, uint8_t*& data, uint64_t& size);
// The same for deflating: data becomes the deflated block and compression
// the object that describes it.
int32_t DeflateSection(uint8_t*& data, uint64_t& size, QvVariant& compression);

}  // namespace QvAssetContainer
