/*
 * Works on the stored bytes of a preset image before they are decoded: it checks the input, copies
 * it and then changes only the copy. Deck delays kept as ints are converted, a tempo is appended
 * if the list does not end with one and has room, and an impulse-response record is cleared if its
 * path is unended or fails the folder test. A second run over the result changes nothing.
 */
#include "plugin/core/presets/preset_image_normalise.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "plugin/core/base/byte_order.h"

namespace {

namespace L = QvPresetImageLayout;

constexpr uint32_t kAdtDeckDelay = 0x3001;
constexpr uint32_t kPresetTempo = 0xd00;
constexpr uint32_t kKindInt = 2;
constexpr uint32_t kKindFloat = 3;

bool IsSlash(char c) { return c == '/' || c == '\\'; }

// Whether a path relative to the user's folder could name a file outside
// it: from the root ('/', '\', which takes in "\\server\share"), from a
// drive ("C:\", "C:/"), or climbing out through a ".." component.
bool LeavesFolder(std::string_view path) {
  if (path.empty()) return false;
  if (IsSlash(path[0])) return true;
  if (path.size() >= 3 && path[1] == ':' && IsSlash(path[2])) return true;
  size_t start = 0;
  // For "Amps/.." the components are "Amps" from 0 and ".." from 5, so the answer is true. "..take
  // two.wav" is not equal to ".." and passes. After a trailing slash start equals the size, which
  // substr accepts and gives an empty component.
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSlash(path[end])) ++end;
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

void NormaliseIrRecord(uint8_t* record) {
  const char* path = reinterpret_cast<const char*>(record + L::kIrPathAt);
  const size_t length = strnlen(path, L::kIrPathBytes);
  // A path that fills its field without an end is no path at all.
  if (length < L::kIrPathBytes && !LeavesFolder(std::string_view(path, length))) return;
  // The length is 52 + 4096 - 0 = 4148 bytes, which ends just before the load result set on the
  // next line.
  std::memset(record + L::kIrPbnAt, 0, L::kIrPathAt + L::kIrPathBytes - L::kIrPbnAt);
  QvByteOrder::StoreU32LE(record + L::kIrResultAt, 1);
}

}  // namespace

bool NormalisePresetImage(const uint8_t* image, uint64_t size, uint8_t out[L::kBytes]) {
  if (image == nullptr || out == nullptr || size < L::kBytes) return false;
  uint32_t count = QvByteOrder::LoadU32LE(image + L::kValueCountAt);
  if (count > L::kMaxValues) return false;
  // The refusals are all above this line, so a refused call leaves out as it was. memmove also
  // allows image and out to be the same buffer.
  std::memmove(out, image, L::kBytes);
  for (uint32_t k = 0; k < count; ++k) {
    uint8_t* entry = out + L::kValuesAt + L::kValueBytes * k;
    if (QvByteOrder::LoadU32LE(entry) != kAdtDeckDelay || QvByteOrder::LoadU32LE(entry + 4) != kKindInt) continue;
    const int32_t old = static_cast<int32_t>(QvByteOrder::LoadU32LE(entry + 8));
    const float seconds = old == 1 ? 0.01f : old == 2 ? 0.02f : 0.0f;
    QvByteOrder::StoreU32LE(entry + 4, kKindFloat);
    QvByteOrder::StoreU32LE(entry + 8, std::bit_cast<uint32_t>(seconds));
  }
  // The test for count > 0 keeps count - 1 from wrapping on an empty list.
  const bool endsWithTempo =
      count > 0 && QvByteOrder::LoadU32LE(out + L::kValuesAt + L::kValueBytes * (count - 1)) == kPresetTempo;
  if (!endsWithTempo && count < L::kMaxValues) {
    uint8_t* entry = out + L::kValuesAt + L::kValueBytes * count;
    QvByteOrder::StoreU32LE(entry, kPresetTempo);
    QvByteOrder::StoreU32LE(entry + 4, kKindFloat);
    QvByteOrder::StoreU32LE(entry + 8, std::bit_cast<uint32_t>(120.0f));
    QvByteOrder::StoreU32LE(out + L::kValueCountAt, ++count);
  }
  for (uint32_t record : L::kIrRecordAt) NormaliseIrRecord(out + record);
  return true;
}
