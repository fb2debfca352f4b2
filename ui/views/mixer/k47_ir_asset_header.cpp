#include "ui/views/mixer/k47_ir_asset_header.h"

#include <cstring>
#include <string>

#include "foundation/qv_file.h"
#include "plugin/core/ir/impulse_response.h"

namespace {

constexpr char kPayloadKey[] = "encoded_data";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A byte that may stand inside a Base64 string as JSON writes it (line
// breaks and slashes may be escaped).
bool IsPayloadByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
         c == '=' || c == '\\' || IsSpace(c);
}

// The offset just after the opening quote of the top-level payload string,
// or npos.
size_t FindPayloadStart(const std::string& head) {
  int32_t depth = 0;
  size_t i = 0;
  while (i < head.size()) {
    const char c = head[i];
    if (c == '"') {
      const size_t start = i + 1;
      size_t end = start;
      while (end < head.size() && head[end] != '"') end += head[end] == '\\' ? 2 : 1;
      if (end >= head.size()) return std::string::npos;
      const bool isKey = depth == 1 && end - start == std::strlen(kPayloadKey) &&
                         head.compare(start, end - start, kPayloadKey) == 0;
      i = end + 1;
      if (!isKey) continue;
      while (i < head.size() && IsSpace(head[i])) ++i;
      if (i >= head.size() || head[i] != ':') continue;
      ++i;
      while (i < head.size() && IsSpace(head[i])) ++i;
      return i < head.size() && head[i] == '"' ? i + 1 : std::string::npos;
    }
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') --depth;
    ++i;
  }
  return std::string::npos;
}

bool ReadAt(QvFile& file, int64_t offset, uint64_t length, std::string* out) {
  out->assign(length, '\0');
  if (file.Seek(offset, kQvSeekFromStart) < 0) return false;
  return file.Read(&(*out)[0], length) == length;
}

// The offset of the quote that closes a payload beginning in text at
// start, or npos when a byte of text before it cannot be in a payload.
size_t FindPayloadEnd(const std::string& text, size_t start) {
  const size_t close = text.find('"', start);
  if (close == std::string::npos || (close > start && text[close - 1] == '\\')) return std::string::npos;
  for (size_t i = start; i < close; ++i) {
    if (!IsPayloadByte(text[i])) return std::string::npos;
  }
  return close;
}

}  // namespace

bool K47ReadIrAssetHeader(const QvString& path, QvString* header) {
  QvFile file(path);
  if (file.Open(true, 0, false) != kQvFileSuccess) return false;
  const int64_t size = file.GetSize();
  const uint64_t edge = kK47IrHeaderEdgeBytes;
  if (size <= 0) return false;
  std::string text;
  size_t start = std::string::npos;
  size_t close = std::string::npos;
  // The payload is left out of what is parsed, also from a file read whole:
  // parsing it would cost far more than reading it.
  if (static_cast<uint64_t>(size) <= 2 * edge) {
    if (!ReadAt(file, 0, static_cast<uint64_t>(size), &text)) return false;
    start = FindPayloadStart(text);
    if (start == std::string::npos) return false;
    close = FindPayloadEnd(text, start);
    if (close == std::string::npos) return false;
    text = text.substr(0, start) + text.substr(close);
  } else {
    std::string head;
    std::string tail;
    if (!ReadAt(file, 0, edge, &head) || !ReadAt(file, size - static_cast<int64_t>(edge), edge, &tail)) {
      return false;
    }
    start = FindPayloadStart(head);
    if (start == std::string::npos) return false;
    // The tail begins inside the payload: its first quote closes it.
    close = FindPayloadEnd(tail, 0);
    if (close == std::string::npos) return false;
    text = head.substr(0, start) + tail.substr(close);
  }
  file.Close();
  *header = QvString(text.c_str());
  return true;
}

bool K47IsPremiumIrAssetFile(const QvString& path) {
  QvString header;
  if (!K47ReadIrAssetHeader(path, &header)) return false;
  QvImpulseResponse ir;
  const auto* bytes = reinterpret_cast<const uint8_t*>(header.CStr());
  if (ir.ReadInfo(bytes, header.GetByteLength()) != 0) return false;
  return ir.GetPremium() == 1;
}
