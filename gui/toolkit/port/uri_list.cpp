/*
 * Turns uri list text into file items of a drag payload and exportable file items back into such
 * text. Reading cuts the text into lines, and each line has to pass the scheme, host and escape
 * checks before its decoded path is added; a line that fails is skipped and the rest still counts.
 * Writing escapes the path byte by byte, so UTF-8 names survive the trip. Items are stored with
 * their closing NUL, which the reader adds and the writer leaves out.
 */
#include "gui/toolkit/port/uri_list.h"

#include <cstring>
#include <string_view>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only text is lowered, so prefix has to be given in lower case. Only ASCII letters are folded,
// whatever the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The decoded path of one line, or false when the line names no local
// file or does not decode to a path without NUL.
bool LocalPath(std::string_view line, std::string* path) {
  constexpr std::string_view kScheme = "file://";
  if (!StartsWithNoCase(line, kScheme)) return false;
  std::string_view rest = line.substr(kScheme.size());
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view host = rest.substr(0, slash);
  // The length check turns the prefix test into a full comparison: "localhostx" has 10 characters
  // and is refused.
  if (!host.empty() && !(host.size() == 9 && StartsWithNoCase(host, "localhost"))) return false;
  rest = rest.substr(slash);
  path->clear();
  for (size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == '%') {
      // Both digits must lie inside the line. In "/a%2" the '%' is at 2 and the size is 4, so 2 +
      // 2 >= 4 refuses it.
      if (i + 2 >= rest.size()) return false;
      const int hi = HexValue(rest[i + 1]);
      const int lo = HexValue(rest[i + 2]);
      if (hi < 0 || lo < 0) return false;
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    // Checked after decoding, so it catches a written NUL as well as "%00"; either would cut the
    // path short for readers of the C string.
    if (c == '\0') return false;
    path->push_back(c);
  }
  return true;
}

bool KeptUnescaped(unsigned char c) {
  // strchr also finds the closing NUL of its string, so zero is ruled out first.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         (c != 0 && std::strchr("/-._~", c) != nullptr);
}

}  // namespace

int32_t ZqParseUriList(const char* data, size_t size, ZqDragData* payload) {
  if (!data || !payload) return 0;
  const std::string_view text(data, size);
  int32_t added = 0;
  std::string path;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // After a last line without a newline this is one past the size, which ends the loop.
    start = end + 1;
    // Done before the check for blank lines, so that a bare CR LF counts as blank.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (!LocalPath(line, &path)) continue;
    if (payload->AddItem(kZqDragTypeFiles, path.c_str(), static_cast<uint32_t>(path.size() + 1))) ++added;
  }
  return added;
}

bool ZqWriteUriList(const ZqDragData& payload, std::string* out) {
  out->clear();
  static const char kHex[] = "0123456789ABCDEF";
  for (const ZqDragDataItem* i = payload.GetFileItems(); i; i = i->next) {
    if (!i->exportable || !i->data || i->size == 0) continue;
    const auto* bytes = static_cast<const unsigned char*>(i->data);
    // Stops at the NUL, or at the item's size if there is none.
    const size_t length = strnlen(static_cast<const char*>(i->data), i->size);
    out->append("file://");
    for (size_t k = 0; k < length; ++k) {
      if (KeptUnescaped(bytes[k])) {
        out->push_back(static_cast<char>(bytes[k]));
      } else {
        out->push_back('%');
        // High half first: 0xC3 becomes "%C3" and a space, 0x20, "%20". The bytes are unsigned, so
        // both indexes stay within 0 to 15.
        out->push_back(kHex[bytes[k] >> 4]);
        out->push_back(kHex[bytes[k] & 0xF]);
      }
    }
    out->append("\r\n");
  }
  return !out->empty();
}
