/*
 * Resolves a requested font to a font file through fontconfig and scales the face's metrics, read
 * with FreeType, to a pixel size. ZqResolveFont tries an exact family match in the private fonts,
 * then in the installed ones, then the generic fallback; the first to succeed fills the face.
 * ReadMetrics then supplies the design units from a cache it shares, with the FreeType library,
 * between threads under gLock. ZqResetFontResolver empties both, and the next resolve builds them
 * again.
 */
#include "gui/toolkit/draw/font_resolver.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <map>
#include <mutex>
#include <string_view>
#include <utility>

#include "gui/toolkit/draw/font_face_table.h"
#include "gui/toolkit/draw/graphics_runtime.h"

namespace {

// The ones stand in for a face that cannot be read: at size 12 the scale is 12 / 1, so ascent,
// descent and line spacing each come out as 12, and nothing divides by zero.
struct DesignMetrics {
  double unitsPerEm = 1;
  double ascent = 1;
  double descent = 1;
  double height = 1;
};

// Reading a face's tables means opening its file; faces are few and fonts are
// resolved often, so what was read is kept until the runtime shuts down.
std::mutex gLock;
FT_Library gLibrary = nullptr;
std::map<std::pair<std::string, int32_t>, DesignMetrics> gMetrics;

DesignMetrics ReadMetrics(const std::string& file, int32_t index) {
  std::lock_guard<std::mutex> hold(gLock);
  const auto key = std::make_pair(file, index);
  if (auto it = gMetrics.find(key); it != gMetrics.end()) return it->second;
  DesignMetrics m;
  // The library is opened on first use; after a failure the next face not yet cached tries again.
  if (!gLibrary && FT_Init_FreeType(&gLibrary) != 0) gLibrary = nullptr;
  FT_Face face = nullptr;
  if (gLibrary && FT_New_Face(gLibrary, file.c_str(), index, &face) == 0) {
    if (face->units_per_EM > 0) {
      m.unitsPerEm = face->units_per_EM;
      m.ascent = face->ascender;
      // FreeType counts the descender as negative below the baseline, while descent here is a
      // positive distance as in usWinDescent: -434 becomes 434.
      m.descent = -face->descender;
      m.height = face->height;
      // The table belongs to the face, so its values must be copied before FT_Done_Face.
      const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      // A table that gives neither value says nothing; the horizontal header
      // does then.
      if (os2 && os2->version != 0xFFFF && (os2->usWinAscent != 0 || os2->usWinDescent != 0)) {
        // Height keeps FreeType's value, so the line spacing need not equal ascent plus descent.
        m.ascent = os2->usWinAscent;
        m.descent = os2->usWinDescent;
      }
    }
    FT_Done_Face(face);
  }
  // Defaults from a failed read are cached too, so a bad file is not opened again until the reset.
  gMetrics.emplace(key, m);
  return m;
}

// The caller destroys the pattern. The two substitutions apply the configuration's rules and fill
// in unset properties, which fontconfig expects before a match.
FcPattern* MakePattern(const std::string& family, bool bold, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(ZqGraphicsFontConfig(), pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

// A font may list several family names, so each is compared until one fits. The comparison is
// exact: "arial" does not fit "Arial".
bool HasFamily(FcPattern* match, std::string_view name) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (name == reinterpret_cast<const char*>(value)) return true;
  }
  return false;
}

std::string FirstFamily(FcPattern* match) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(match, FC_FAMILY, 0, &value) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(value);
}

// Takes the match's file into face; false (and the match freed) when there
// is no match or it has no file.
bool TakeMatch(FcPattern* match, ZqFontFace* face) {
  if (!match) return false;
  FcChar8* file = nullptr;
  int index = 0;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
  if (ok) {
    // The string belongs to the match, so it is copied before the match is destroyed below.
    face->file = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    face->index = index;
  }
  FcPatternDestroy(match);
  return ok;
}

// The best face of one font set, when it carries the name as a family.
bool MatchExactly(FcSetName which, const std::string& name, ZqFontFace* face) {
  FcFontSet* set = FcConfigGetFonts(ZqGraphicsFontConfig(), which);
  if (!set || set->nfont == 0) return false;
  FcPattern* pattern = MakePattern(name, face->bold, face->italic);
  if (!pattern) return false;
  FcResult result = FcResultNoMatch;
  // This gives the nearest font, not necessarily one of that name, hence the family check before
  // anything is written to face.
  FcPattern* match = FcFontSetMatch(ZqGraphicsFontConfig(), &set, 1, pattern, &result);
  FcPatternDestroy(pattern);
  if (match && !HasFamily(match, name)) {
    FcPatternDestroy(match);
    return false;
  }
  if (!TakeMatch(match, face)) return false;
  face->family = name;
  return true;
}

bool MatchFallback(int32_t family, ZqFontFace* face) {
  std::string name = ZqFallbackFaceName(family);
  // Only the alias's family counts here; its weight is ignored, as bold was settled by the caller.
  if (auto alias = ZqLookUpFaceAlias(name)) name = alias->family;
  FcPattern* pattern = MakePattern(name, face->bold, face->italic);
  if (!pattern) return false;
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(ZqGraphicsFontConfig(), pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  // The family has to be read first, since TakeMatch destroys the match.
  face->family = HasFamily(match, name) ? name : FirstFamily(match);
  return TakeMatch(match, face) && !face->family.empty();
}

}  // namespace

bool ZqResolveFont(const ZqFont& font, int32_t size, ZqResolvedFont* out) {
  if (!out || !ZqGraphicsRunning()) return false;
  ZqFontFace face;
  const std::string_view name = font.FaceName();
  face.lookedUp = name == "Helvetica" ? std::string("Arial") : std::string(name);
  std::string wanted = face.lookedUp;
  int32_t weight = font.weight;
  if (auto alias = ZqLookUpFaceAlias(wanted)) {
    wanted = alias->family;
    // The alias's weight replaces the font's own: a font of weight 3 whose alias says 5 resolves
    // as bold.
    if (alias->weight != kZqAliasKeepsWeight) weight = alias->weight;
    face.aliased = true;
  }
  face.bold = weight > 3;
  face.italic = font.italic != 0;

  bool found = false;
  if (!wanted.empty()) {
    // Private fonts come first, so one of them wins over an installed font of the same name.
    if (MatchExactly(FcSetApplication, wanted, &face)) {
      face.step = ZqFontStep::kPrivate;
      found = true;
    } else if (MatchExactly(FcSetSystem, wanted, &face)) {
      face.step = ZqFontStep::kInstalled;
      found = true;
    }
  }
  if (!found) {
    if (!MatchFallback(font.family, &face)) return false;
    face.step = ZqFontStep::kFallback;
  }

  const DesignMetrics m = ReadMetrics(face.file, face.index);
  face.unitsPerEm = m.unitsPerEm;
  face.ascent = m.ascent;
  face.descent = m.descent;
  face.height = m.height;
  out->face = std::move(face);
  // Reads out->face, as face has just been moved from. With 2048 units per em, size 16 and ascent
  // 1024, the result is 1024 * 16 / 2048 = 8 pixels.
  const double scale = static_cast<double>(size) / out->face.unitsPerEm;
  out->ascent = static_cast<float>(out->face.ascent * scale);
  out->descent = static_cast<float>(out->face.descent * scale);
  out->lineSpacing = static_cast<float>(out->face.height * scale);
  return true;
}

const char* ZqFallbackFaceName(int32_t family) {
  switch (family) {
    case kZqFamilyFixedSerif:
    case kZqFamilyFixed:
      return "Courier New";
    case kZqFamilyVariableSerif:
      return "Times New Roman";
    default:
      return "Arial";
  }
}

int32_t ZqFontStyle(const ZqFont& font) { return (font.IsBold() ? 1 : 0) | (font.IsItalic() ? 2 : 0); }

void ZqResetFontResolver() {
  // ZqGraphicsShutdown calls this while holding the runtime's lock, so code under gLock must not
  // call ZqGraphicsFontConfig, which takes that lock: the opposite order could deadlock.
  std::lock_guard<std::mutex> hold(gLock);
  gMetrics.clear();
  if (gLibrary) FT_Done_FreeType(gLibrary);
  gLibrary = nullptr;
}
