/*
 * Turns container text into its plain payload: parse the JSON, read the header fields, decode the
 * Base64, inflate if "compression" is an object, then compare the MD5. The order matters, because
 * the digest covers the plain bytes and can be checked only after inflating. Header fields are
 * assigned before any payload step, and the caller's payload is touched last. No state is kept
 * between calls; working memory sits in a local block that frees itself.
 */
#include <cstdlib>
#include <cstring>

#include "foundation/qv_base64.h"
#include "foundation/qv_digest.h"
#include "foundation/qv_json.h"
#include "plugin/core/assets/asset_container.h"

namespace QvAssetContainer {

namespace {

// A malloc block freed on every path unless released.
struct Block {
  uint8_t* data = nullptr;
  uint64_t size = 0;
  ~Block() { std::free(data); }
};

// The container's root object. Anything but a non-empty object (an array,
// a number, null) is not a container.
int32_t ParseRoot(const uint8_t* data, uint64_t size, QvVariant& root) {
  if (data == nullptr || size == 0) return kNotAContainer;
  QvBuffer text;
  if (!text.Append(data, size)) return kNoMemory;
  if (!QvJson::Parse(text, root)) return kNotAContainer;
  if (root.GetType() != kQvVariantDictionary || root.GetCount() == 0) return kNotAContainer;
  return 0;
}

int32_t ReadFields(const QvVariant& root, QvString& schema, uint32_t& version, QvVariant& meta) {
  schema = root.MemberConst("schema").ToString();
  version = root.MemberConst("version").ToUInt32();
  meta = root.MemberConst("meta");
  const eQvVariantType type = meta.GetType();
  // An absent "meta" and a JSON null both arrive here as empty and pass. A number, text or array
  // fails, yet schema, version and meta are already assigned by then.
  return type == kQvVariantEmpty || type == kQvVariantDictionary ? 0 : kNotAContainer;
}

// The stored payload of "encoded_data": the Base64 text with everything
// outside the alphabet (spaces, line breaks) removed, decoded.
int32_t Decode(const QvVariant& encoded, Block& stored) {
  if (encoded.GetType() != kQvVariantString) return kNotAContainer;
  const QvString text = encoded.GetString();
  const uint64_t length = text.GetByteLength();
  char* clean = static_cast<char*>(std::malloc(length + 1));
  if (clean == nullptr) return kNoMemory;
  // The extra byte carries the terminating NUL along. Cleaning then works in place on this copy,
  // as text itself is const.
  std::memcpy(clean, text.CStr(), length + 1);
  uint64_t cleanLength = 0;
  QvBase64Clean(clean, length, &cleanLength);
  const uint64_t capacity = QvBase64DecodedSize(cleanLength);
  // malloc(0) may return null, which would read as lack of memory, so an empty payload still asks
  // for one byte.
  stored.data = static_cast<uint8_t*>(std::malloc(capacity != 0 ? capacity : 1));
  if (stored.data == nullptr) {
    std::free(clean);
    return kNoMemory;
  }
  QvBase64Decode(clean, cleanLength, stored.data, capacity, &stored.size);
  std::free(clean);
  return 0;
}

int32_t CheckDigest(const QvVariant& md5, const Block& plain) {
  // A missing or non-text "md5" switches the check off: such a container reads without a digest
  // comparison.
  if (md5.GetType() != kQvVariantString) return 0;
  // Md5Hex takes a signed 32-bit length, so a larger payload cannot be checked and counts as a
  // mismatch.
  if (plain.size > static_cast<uint64_t>(INT32_MAX)) return kDigestMismatch;
  QvString digest;
  if (QvDigest::Md5Hex(plain.data, static_cast<int32_t>(plain.size), digest) < 0) return kDigestMismatch;
  const QvString expected = md5.GetString();
  // Exactly the bytes written: the digest is lower-case hex, so an
  // upper-case one was not ours.
  if (digest.GetByteLength() != expected.GetByteLength() ||
      std::memcmp(digest.CStr(), expected.CStr(), digest.GetByteLength()) != 0) {
    return kDigestMismatch;
  }
  return 0;
}

int32_t ReadContainer(const uint8_t* data, uint64_t size, QvString& schema, uint32_t& version, QvBuffer& payload,
                      QvVariant& meta) {
  QvVariant root;
  int32_t result = ParseRoot(data, size, root);
  if (result == 0) result = ReadFields(root, schema, version, meta);
  if (result != 0) return result;

  Block plain;
  result = Decode(root.MemberConst("encoded_data"), plain);
  if (result != 0) return result;
  const QvVariant& compression = root.MemberConst("compression");
  if (compression.GetType() == kQvVariantDictionary) {
    // On success InflateSection frees the stored block and puts the inflated one into plain; on
    // failure plain keeps the old block. Either way the destructor has one block to free.
    result = InflateSection(compression, plain.data, plain.size);
    if (result != 0) return result;
  }
  result = CheckDigest(root.MemberConst("md5"), plain);
  if (result != 0) return result;

  if (payload.IsLocked() || !payload.SetLength(0)) return kNoMemory;
  if (plain.size != 0 && !payload.Append(plain.data, plain.size)) return kNoMemory;
  return 0;
}

}  // namespace

int32_t Read(const uint8_t* data, uint64_t size, QvString& schema, uint32_t& version, QvBuffer& payload,
             QvVariant& meta) {
  try {
    return ReadContainer(data, size, schema, version, payload, meta);
  } catch (eQvException) {
    return kNoMemory;
  }
}

int32_t ReadHeader(const uint8_t* data, uint64_t size, QvString& schema, uint32_t& version, QvVariant& meta) {
  try {
    QvVariant root;
    const int32_t result = ParseRoot(data, size, root);
    return result != 0 ? result : ReadFields(root, schema, version, meta);
  } catch (eQvException) {
    return kNoMemory;
  }
}

}  // namespace QvAssetContainer
