/*
 * Rewrites line ends in place and cuts text at whole characters; both walks advance by the
 * sequence length and stop where it is 0.
 */
#include "gui/widgets/zq_text_newlines.h"

#include "foundation/qv_utf8.h"

size_t ZqTextNormalizeNewlines(char* text) {
  if (!text) return 0;
  const char* from = text;
  char* to = text;
  while (*from) {
    const int32_t n = QvUtf8WholeSequenceLength(from);
    if (n == 0) break;
    if (*from == '\r') {
      *to++ = '\n';
    } else if (n == 3 && static_cast<uint8_t>(from[0]) == 0xE2 && static_cast<uint8_t>(from[1]) == 0x80 &&
               static_cast<uint8_t>(from[2]) == 0xA8) {
      *to++ = '\n';
    } else {
      // The copy may run over its own source because to never passes from: a line separator
      // shrinks from 3 bytes to 1, the rest keep their length.
      for (int32_t i = 0; i < n; ++i) *to++ = from[i];
    }
    from += n;
  }
  *to = 0;
  return static_cast<size_t>(to - text);
}

size_t ZqTextPrefixBytes(const char* text, uint32_t count) {
  if (!text) return 0;
  const char* p = text;
  for (uint32_t i = 0; i < count && *p; ++i) {
    const int32_t n = QvUtf8WholeSequenceLength(p);
    if (n == 0) break;
    p += n;
  }
  return static_cast<size_t>(p - text);
}
