/*
 * Computes SHA-256, SHA-1 or MD5 through OpenSSL's EVP interface and delivers lowercase hex. The
 * public methods differ only in the algorithm they pass to DigestHex. It returns 1 on success, -1
 * for bad arguments or a failed digest step, and -2 when an allocation fails or assigning hex
 * throws.
 */
#include "foundation/qv_digest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int32_t kPiece = 512;

int32_t DigestHex(const EVP_MD* md, const void* data, int32_t length, QvString& hex) {
  try {
    // Emptied before the arguments are checked, so a result of -1 leaves no earlier digest in hex.
    hex.Assign("");
  } catch (eQvException) {
    return -2;
  }
  if (md == nullptr || length < 0 || (length > 0 && data == nullptr)) return -1;
  const int size = EVP_MD_get_size(md);
  if (size <= 0 || size > EVP_MAX_MD_SIZE) return -1;
  // Two digits per byte plus the NUL: a 32-byte SHA-256 digest takes 65.
  char* text = static_cast<char*>(std::calloc(static_cast<size_t>(size) * 2 + 1, 1));
  if (text == nullptr) return -2;
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  if (context == nullptr) {
    std::free(text);
    return -2;
  }
  int32_t result = -1;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  bool ok = EVP_DigestInit_ex(context, md, nullptr) == 1;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  // A length of 1200 goes in as 512, 512 and 176. Length 0 skips the loop and yields the digest of
  // the empty message.
  for (int32_t done = 0; ok && done < length; done += kPiece) {
    const int32_t piece = length - done < kPiece ? length - done : kPiece;
    ok = EVP_DigestUpdate(context, bytes + done, static_cast<size_t>(piece)) == 1;
  }
  if (ok && EVP_DigestFinal_ex(context, digest, &digestLength) == 1 &&
      digestLength == static_cast<unsigned>(size)) {
    // Each call also writes a NUL, which the next byte's digits overwrite; the last one ends the
    // text.
    for (unsigned int i = 0; i < digestLength; ++i) std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
    try {
      hex.Assign(text);
      result = 1;
    } catch (eQvException) {
      result = -2;
    }
  }
  EVP_MD_CTX_free(context);
  std::free(text);
  return result;
}

}  // namespace

int32_t QvDigest::Sha256Hex(const void* data, int32_t length, QvString& hex) {
  return DigestHex(EVP_sha256(), data, length, hex);
}

int32_t QvDigest::Sha1Hex(const void* data, int32_t length, QvString& hex) {
  return DigestHex(EVP_sha1(), data, length, hex);
}

int32_t QvDigest::Md5Hex(const void* data, int32_t length, QvString& hex) {
  return DigestHex(EVP_md5(), data, length, hex);
}
