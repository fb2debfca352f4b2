/*
 * Writes whole lines to standard output under a lock, and turns text and bytes into the quoted
 * strings and hex digits such lines can carry.
 */
#include "ui/tests/e2e/host/json_log.h"

#include <cstdio>

namespace iw_e2e {

void JsonLog::Line(const std::string& object) {
  std::lock_guard<std::mutex> hold(lock_);
  std::fputs(object.c_str(), stdout);
  std::fputc('\n', stdout);
  // Flushed per line, so that a reader on a pipe sees it at once.
  std::fflush(stdout);
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass for control
  // characters.
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Hex(const uint8_t* bytes, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  return out;
}

}  // namespace iw_e2e
