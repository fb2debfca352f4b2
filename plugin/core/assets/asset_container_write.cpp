/*
 * Builds the JSON object of a container and writes it as styled text. The payload is copied first,
 * hashed while still plain, then optionally deflated, and the result is Base64-encoded, so "md5"
 * and "size" describe the plain bytes in either mode. Both public functions share one builder and
 * turn a thrown eQvException into kNoMemory.
 */
#include <cstdlib>
#include <cstring>

#include "foundation/qv_base64.h"
#include "foundation/qv_digest.h"
#include "foundation/qv_json.h"
#include "plugin/core/assets/asset_container.h"

namespace QvAssetContainer {

namespace {

// A malloc block freed on every path, a thrown one included.
struct Block {
  uint8_t* data = nullptr;
  uint64_t size = 0;
  ~Block() { std::free(data); }
};

int32_t WriteContainer(const QvString& schema, uint32_t version, const QvVariant& meta, const uint8_t* data,
                       uint64_t size, bool compress, QvBuffer& out) {
  QvVariant root;
  root.MakeDictionary();
  root.Member("version") = QvVariant(version);
  root.Member("schema") = QvVariant::FromCString(schema.CStr());
  if (meta.GetType() != kQvVariantEmpty) root.Member("meta") = meta;

  // The stored payload starts as a copy of the plain one.
  if (data == nullptr) size = 0;
  Block stored;
  // DeflateSection frees the block it is given, so the payload has to be a malloc block of our own
  // and not the caller's memory.
  stored.data = static_cast<uint8_t*>(std::malloc(size != 0 ? size : 1));
  if (stored.data == nullptr) return kNoMemory;
  stored.size = size;
  if (size != 0) std::memcpy(stored.data, data, size);

  QvString digest;
  // Above INT32_MAX bytes, or when hashing fails, both "md5" and "size" are left out and the
  // container is still written; a reader then skips the digest check.
  if (size <= static_cast<uint64_t>(INT32_MAX) &&
      QvDigest::Md5Hex(stored.data, static_cast<int32_t>(size), digest) >= 0) {
    root.Member("md5") = QvVariant::FromCString(digest.CStr());
    root.Member("size") = QvVariant(static_cast<uint32_t>(size));
  }
  if (compress) {
    QvVariant compression;
    const int32_t result = DeflateSection(stored.data, stored.size, compression);
    if (result != 0) return result;
    root.Member("compression") = compression;
  }
  // The encoded text borrows Block for its cleanup alone; its size stays 0 and is not read.
  Block text;
  text.data = static_cast<uint8_t*>(std::malloc(QvBase64EncodedSize(stored.size)));
  if (text.data == nullptr) return kNoMemory;
  char* const encoded = reinterpret_cast<char*>(text.data);
  QvBase64Encode(stored.data, stored.size, encoded);
  root.Member("encoding") = QvVariant::FromCString("Base64");
  root.Member("encoded_data") = QvVariant::FromCString(encoded);
  // A locked buffer would take nothing and still count as written.
  if (out.IsLocked() || !QvJson::WriteStyled(root, out)) return kCannotWrite;
  return 0;
}

}  // namespace

int32_t Write(const QvString& schema, uint32_t version, const QvVariant& meta, const QvBuffer& payload, bool compress,
              QvBuffer& out) {
  try {
    return WriteContainer(schema, version, meta, payload.GetBlock(), payload.GetLength(), compress, out);
  } catch (eQvException) {
    return kNoMemory;
  }
}

int32_t WriteImpulseResponse(const uint8_t* data, uint64_t size, const QvVariant& meta, uint32_t version,
                             QvBuffer& out) {
  try {
    return WriteContainer(QvString(kImpulseResponseSchema), version, meta, data, size, false, out);
  } catch (eQvException) {
    return kNoMemory;
  }
}

}  // namespace QvAssetContainer
