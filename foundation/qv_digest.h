// Message digests of a memory block as lower-case hexadecimal text.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"

class QvDigest {
 public:
  // Each sets hex to the digest's text (64, 40 or 32 characters). -> 1; -2
  // when memory for the text cannot be had; -1 when the digest cannot be
  // made (a negative length among them). On failure hex is empty.
  static int32_t Sha256Hex(const void* data, int32_t length, QvString& hex);
  static int32_t Sha1Hex(const void* data, int32_t length, QvString& hex);
  static int32_t Md5Hex(const void* data, int32_t length, QvString& hex);
};
