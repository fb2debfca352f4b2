// Turns a ZqFont into an installed face with its metrics. The rule, in
// order: "Helvetica" (exactly) is looked up as "Arial"; the face table may
// name a stand-in family; the private fonts, then the installed ones, are
// accepted only when the match carries the looked-up name as one of its
// families; otherwise the generic face of the font's family is used,
// whatever fontconfig makes of it.
#pragma once

#include <cstdint>
#include <string>

#include "gui/toolkit/draw/zq_font.h"

enum class ZqFontStep {
  kPrivate,    // a private font carries the name
  kInstalled,  // an installed font carries the name
  kFallback,   // the generic face of the font's family
};

struct ZqFontFace {
  std::string lookedUp;  // the name searched for, after the "Helvetica" rule
  bool aliased = false;  // the face table named the family
  ZqFontStep step = ZqFontStep::kFallback;
  std::string family;  // the installed family to draw with
  bool bold = false;
  bool italic = false;
  std::string file;
  int32_t index = 0;
  // Design units of the face: OS/2 winAscent and winDescent, and FreeType's
  // line height (ascender - descender + line gap).
  double unitsPerEm = 1;
  double ascent = 1;
  double descent = 1;
  double height = 1;
};

struct ZqResolvedFont {
  ZqFontFace face;
  // In pixels for the size resolved for.
  float ascent = 0;
  float descent = 0;
  float lineSpacing = 0;
};

// False (out untouched) when the runtime is not running or no face at all
// can be found.
bool ZqResolveFont(const ZqFont& font, int32_t size, ZqResolvedFont* out);
// The face used when the named one is not there: 1 and 2 "Courier New", 3
// "Times New Roman", anything else "Arial".
const char* ZqFallbackFaceName(int32_t family);
// Style bits: 1 bold (weight above 3), 2 italic.
int32_t ZqFontStyle(const ZqFont& font);

// Forgets the face metrics read so far (the runtime's last shut-down).
void ZqResetFontResolver();
