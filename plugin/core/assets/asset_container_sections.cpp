#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "plugin/core/assets/asset_container.h"

namespace QvAssetContainer {

namespace {

bool IsZlib(const QvVariant& type) {
  const QvString text = type.ToString();
  return text.GetByteLength() == 4 && std::memcmp(text.CStr(), "zlib", 4) == 0;
}

}  // namespace

int32_t InflateSection(const QvVariant& compression, uint8_t*& data, uint64_t& size) {
  if (!IsZlib(compression.MemberConst("type"))) return kUnknownCompression;
  const uint32_t inflatedSize = compression.MemberConst("decompressed_size").ToUInt32();
  const uint32_t crc = compression.MemberConst("crc32").ToUInt32();
  // The claim is checked before it is allocated: a downloaded file must not
  // make us reserve gigabytes it cannot fill.
  if (inflatedSize > kMaxInflatedSize || inflatedSize > size * kMaxInflateRatio) return kInflateFailed;
  if (size > static_cast<uint64_t>(static_cast<uLong>(-1))) return kInflateFailed;

  uint8_t* plain = static_cast<uint8_t*>(std::malloc(inflatedSize != 0 ? inflatedSize : 1));
  if (plain == nullptr) return kNoMemory;
  uLongf length = inflatedSize;
  const bool inflated = uncompress(plain, &length, data, static_cast<uLong>(size)) == Z_OK &&
                        length == inflatedSize &&
                        (crc == 0 || crc32(0L, plain, static_cast<uInt>(inflatedSize)) == crc);
  if (!inflated) {
    std::free(plain);
    return kInflateFailed;
  }
  std::free(data);
  data = plain;
  size = inflatedSize;
  return 0;
}

int32_t DeflateSection(uint8_t*& data, uint64_t& size, QvVariant& compression) {
  if (size > UINT32_MAX) return kDeflateFailed;  // its length would not fit "decompressed_size"
  const uLong plainLength = static_cast<uLong>(size);
  compression.MakeDictionary();
  compression.Member("type") = QvVariant::FromCString("zlib");
  compression.Member("crc32") = QvVariant(static_cast<uint32_t>(crc32(0L, data, static_cast<uInt>(plainLength))));
  // compressBound covers what deflate can make of any input, short ones
  // included, so only a real zlib fault fails here.
  uLongf length = compressBound(plainLength);
  uint8_t* deflated = static_cast<uint8_t*>(std::malloc(length));
  if (deflated == nullptr) return kNoMemory;
  if (compress2(deflated, &length, data, plainLength, 9) != Z_OK) {
    std::free(deflated);
    return kDeflateFailed;
  }
  compression.Member("decompressed_size") = QvVariant(static_cast<uint32_t>(plainLength));
  std::free(data);
  data = deflated;
  size = length;
  return 0;
}

}  // namespace QvAssetContainer
