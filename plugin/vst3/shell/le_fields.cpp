#include "plugin/vst3/shell/le_fields.h"

namespace QvLe {

uint32_t FittingTextBytes(const char* text, uint32_t size) {
  if (text == nullptr || size == 0) return 0;
  uint32_t n = 0;
  while (n + 1 < size && text[n] != 0) ++n;
  if (text[n] == 0) return n;
  // Cut: step back over continuation bytes to the lead byte of the sequence
  // that did not fit whole, and leave that sequence out.
  uint32_t end = n;
  while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

void PutText(uint8_t* at, uint32_t size, const char* text) {
  if (size == 0) return;
  const uint32_t n = FittingTextBytes(text, size);
  if (n > 0) std::memcpy(at, text, n);
  std::memset(at + n, 0, size - n);
}

void GetText(const uint8_t* at, uint32_t size, char* out) {
  if (size == 0) return;
  uint32_t n = 0;
  while (n + 1 < size && at[n] != 0) ++n;
  std::memcpy(out, at, n);
  out[n] = 0;
}

}  // namespace QvLe
