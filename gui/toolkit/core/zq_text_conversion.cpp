#include "gui/toolkit/core/zq_text_conversion.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/qv_utf8.h"

namespace {

template <typename Char>
size_t TextLength(const Char* text, int32_t length) {
  if (!text || length < 0) return 0;
  if (length > 0) return static_cast<size_t>(length);
  return std::char_traits<Char>::length(text);
}

}  // namespace

char* ZqWideToMultiByte(uint32_t, const char16_t* text, int32_t length) {
  const size_t units = TextLength(text, length);
  // The converter reads up to a NUL: a counted text is terminated first.
  const std::u16string copy(text ? text : u"", units);
  // Each unit gives at most 3 bytes.
  const size_t capacity = 3 * units + 1;
  auto* out = static_cast<char*>(std::malloc(capacity));
  if (!out) return nullptr;
  out[0] = '\0';
  if (units > 0) QvUtf16ToUtf8(copy.c_str(), out, static_cast<uint32_t>(capacity));
  return out;
}

char16_t* ZqMultiByteToWide(uint32_t, const char* text, int32_t length) {
  const size_t bytes = TextLength(text, length);
  const std::string copy(text ? text : "", bytes);
  // Each byte gives at most one unit.
  const size_t capacity = bytes + 1;
  auto* out = static_cast<char16_t*>(std::malloc(capacity * sizeof(char16_t)));
  if (!out) return nullptr;
  out[0] = u'\0';
  if (bytes > 0) QvUtf8ToUtf16(copy.c_str(), out, static_cast<uint32_t>(capacity));
  return out;
}
