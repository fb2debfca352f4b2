// The font description widgets, text items and skins pass around. The text
// size is not part of it: it travels beside the font as pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Generic families, used when the face is not installed.
enum ZqFontFamily : int32_t {
  kZqFamilyNone = 0,
  kZqFamilyFixedSerif = 1,
  kZqFamilyFixed = 2,
  kZqFamilyVariableSerif = 3,
  kZqFamilyVariable = 4,
};

constexpr int32_t kZqWeightNormal = 2;
constexpr int32_t kZqWeightBold = 4;
constexpr int32_t kZqWidthNormal = 2;

struct ZqFont {
  static constexpr size_t kFaceCapacity = 128;  // bytes, with the terminating NUL

  char faceName[kFaceCapacity] = {};  // UTF-8; empty means no particular face
  int32_t family = kZqFamilyNone;
  int32_t weight = kZqWeightNormal;  // above 3 draws bold
  int32_t width = kZqWidthNormal;    // 0 ultra-condensed .. 4 ultra-expanded; carried only
  int32_t italic = 0;                // non-zero draws italic

  ZqFont() = default;
  explicit ZqFont(std::string_view face, int32_t family = kZqFamilyNone, int32_t weight = kZqWeightNormal);
  ZqFont(const ZqFont& other) { Assign(other); }
  ZqFont& operator=(const ZqFont& other) {
    Assign(other);
    return *this;
  }

  void Clear() { *this = ZqFont(); }
  void Assign(const ZqFont& other);
  // Keeps at most 127 bytes, cut where a UTF-8 character begins.
  void SetFaceName(std::string_view face);
  std::string_view FaceName() const { return faceName; }
  bool IsBold() const { return weight > 3; }
  bool IsItalic() const { return italic != 0; }

  friend bool operator==(const ZqFont& a, const ZqFont& b);
};

// How many leading bytes of text fit in limit bytes without splitting a
// UTF-8 character.
size_t ZqUtf8PrefixLength(std::string_view text, size_t limit);
