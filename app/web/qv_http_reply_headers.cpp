/*
 * Follows a reply's header lines one by one and works out when the final response's headers have
 * ended and how long its body is. A status line resets that state, a blank line completes it
 * unless the response is interim, and among the other lines only the length counts. Until the
 * first status line, nothing else is looked at.
 */
#include "app/web/qv_http_reply_headers.h"

#include <strings.h>

#include <cstring>

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The status code of a status line ("HTTP/1.1 204 No Content"), 0 when none.
int StatusOf(const char* line, size_t length) {
  size_t i = 0;
  while (i < length && line[i] != ' ') ++i;
  int status = 0;
  size_t digits = 0;
  for (++i; i < length && digits < 3 && line[i] >= '0' && line[i] <= '9'; ++i, ++digits) {
    status = status * 10 + (line[i] - '0');
  }
  return digits == 3 ? status : 0;
}

}  // namespace

uint64_t QvParseContentLength(const char* text, size_t length) {
  size_t first = 0;
  size_t end = length;
  while (first < end && IsBlank(text[first])) ++first;
  while (end > first && IsBlank(text[end - 1])) --end;
  if (first == end || end - first > kQvHttpMaxContentLengthText) return 0;
  uint64_t value = 0;
  for (size_t i = first; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
    // Tested before multiplying, because unsigned arithmetic would wrap unnoticed. With value at
    // 1844674407370955161, a 5 still fits and gives UINT64_MAX, while a 6 lowers the limit by one
    // and returns 0.
    if (value > (UINT64_MAX - digit) / 10) return 0;
    value = value * 10 + digit;
  }
  return value;
}

void QvHttpReplyHeaders::AddLine(const char* line, size_t length) {
  static constexpr char kStatusPrefix[] = "HTTP/";
  static constexpr char kLengthName[] = "content-length:";
  if (length >= sizeof kStatusPrefix - 1 && std::strncmp(line, kStatusPrefix, sizeof kStatusPrefix - 1) == 0) {
    started_ = true;
    complete_ = false;
    contentLength_ = 0;
    const int status = StatusOf(line, length);
    interim_ = status >= 100 && status < 200;
    return;
  }
  if (!started_ || complete_) return;
  size_t used = length;
  while (used > 0 && (line[used - 1] == '\r' || line[used - 1] == '\n')) --used;
  if (used == 0) {
    // The blank line after a 100 response ends only that block; the next status line starts the
    // one that counts.
    if (!interim_) complete_ = true;
    return;
  }
  if (used >= sizeof kLengthName - 1 && strncasecmp(line, kLengthName, sizeof kLengthName - 1) == 0) {
    contentLength_ = QvParseContentLength(line + sizeof kLengthName - 1, used - (sizeof kLengthName - 1));
  }
}
