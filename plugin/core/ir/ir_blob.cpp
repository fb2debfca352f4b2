/*
 * Writes and reads the fixed-offset headers that precede the samples of an impulse response blob.
 * StoreHeader and StoreLegacyHeader share StoreName for the 32-byte name field, and LoadHeader
 * takes back the fields that StoreHeader wrote from byte 12 on.
 */
#include "plugin/core/ir/ir_blob.h"

#include <cstring>

#include "plugin/core/base/byte_order.h"

namespace QvIRBlob {

namespace {

constexpr uint8_t kMagic[4] = {'Q', 'v', 'I', 'R'};

}  // namespace

void StoreName(uint8_t* field, const QvString& name) {
  QvString cut;
  // Works on a copy, so the caller's name keeps its full length; the cut leaves at least one of
  // the zeros set below as terminator.
  cut.Assign(name.CStr());
  cut.TruncateBytes();
  std::memset(field, 0, kNameBytes);
  std::memcpy(field, cut.CStr(), cut.GetByteLength());
}

void StoreHeader(uint8_t* at, const Header& header) {
  std::memcpy(at, kMagic, 4);
  QvByteOrder::StoreU32LE(at + 4, kLayoutVersion);
  QvByteOrder::StoreU32LE(at + 8, static_cast<uint32_t>(BlobSize(kHeaderSize, header.count, header.channels)));
  StoreName(at + 12, header.name);
  QvByteOrder::StoreU32LE(at + 44, header.premium);
  QvByteOrder::StoreU32LE(at + 48, header.original);
  QvByteOrder::StoreU32LE(at + 52, header.pbn);
  QvByteOrder::StoreU32LE(at + 56, header.count);
  QvByteOrder::StoreU32LE(at + 60, header.channels);
}

void StoreLegacyHeader(uint8_t* at, const Header& header) {
  StoreName(at, header.name);
  QvByteOrder::StoreU32LE(at + 32, header.count);
  QvByteOrder::StoreU32LE(at + 36, header.channels);
}

bool HasMagic(const uint8_t* data) { return std::memcmp(data, kMagic, 4) == 0; }

Header LoadHeader(const uint8_t* data) {
  Header header;
  // One byte more than the field, so the text ends in a NUL even when all 32 stored bytes are in
  // use.
  char name[kNameBytes + 1] = {};
  std::memcpy(name, data + 12, kNameBytes);
  header.name.Assign(name);
  header.premium = QvByteOrder::LoadU32LE(data + 44);
  header.original = QvByteOrder::LoadU32LE(data + 48);
  header.pbn = QvByteOrder::LoadU32LE(data + 52);
  header.count = QvByteOrder::LoadU32LE(data + 56);
  header.channels = QvByteOrder::LoadU32LE(data + 60);
  return header;
}

}  // namespace QvIRBlob
