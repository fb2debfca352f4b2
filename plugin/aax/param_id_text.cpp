/*
 * Converts between the host's decimal id texts and 32-bit numbers.
 */
#include "plugin/aax/param_id_text.h"

#include <cstdio>

bool QvParseAaxParamId(const char* text, int32_t* out) {
  if (text == nullptr || out == nullptr) return false;
  const bool negative = *text == '-';
  const char* p = negative ? text + 1 : text;
  // Refuses a lone "-" as well as empty text.
  if (*p == '\0') return false;
  // Kept in 64 bits and checked at every digit, so no text can overflow it.
  int64_t value = 0;
  // The digits are gathered without their sign, so the negative side allows one more:
  // "-2147483648" is read, "2147483648" is refused.
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  for (; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + (*p - '0');
    if (value > limit) return false;
  }
  *out = static_cast<int32_t>(negative ? -value : value);
  return true;
}

void QvFormatAaxParamId(uint32_t hostIndex, char (&out)[kQvAaxParamIdBytes]) {
  std::snprintf(out, sizeof out, "%u", static_cast<unsigned>(hostIndex));
}
