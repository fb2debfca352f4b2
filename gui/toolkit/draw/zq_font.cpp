#include "gui/toolkit/draw/zq_font.h"

#include <cstring>

ZqFont::ZqFont(std::string_view face, int32_t fontFamily, int32_t fontWeight)
    : family(fontFamily), weight(fontWeight) {
  SetFaceName(face);
}

void ZqFont::Assign(const ZqFont& other) {
  if (this == &other) return;
  SetFaceName(std::string_view(other.faceName, strnlen(other.faceName, kFaceCapacity)));
  family = other.family;
  weight = other.weight;
  width = other.width;
  italic = other.italic;
}

void ZqFont::SetFaceName(std::string_view face) {
  // A NUL inside the view ends the name, as it would in the stored copy.
  face = face.substr(0, strnlen(face.data(), face.size()));
  const size_t n = ZqUtf8PrefixLength(face, kFaceCapacity - 1);
  std::memcpy(faceName, face.data(), n);
  std::memset(faceName + n, 0, kFaceCapacity - n);
}

bool operator==(const ZqFont& a, const ZqFont& b) {
  return std::strncmp(a.faceName, b.faceName, ZqFont::kFaceCapacity) == 0 && a.family == b.family &&
         a.weight == b.weight && a.width == b.width && a.italic == b.italic;
}

size_t ZqUtf8PrefixLength(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  size_t n = limit;
  // Back off over continuation bytes to the lead byte of the cut character.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}
