// Faces the skins name that this system does not install, mapped to an
// installed family that stands in for them (metric-compatible where one
// exists). The table is read before a face is looked up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

constexpr int32_t kZqAliasKeepsWeight = -1;

struct ZqFaceAlias {
  std::string family;  // the installed family drawn instead
  int32_t weight;      // the weight drawn with, or kZqAliasKeepsWeight for the font's own
};

// Adds a row (replacing one for the same face) while the runtime runs;
// false otherwise or for an empty face or family.
bool ZqAddFaceAlias(std::string_view face, std::string_view family, int32_t weight = kZqAliasKeepsWeight);
std::optional<ZqFaceAlias> ZqLookUpFaceAlias(std::string_view face);
// Back to the built-in rows (the runtime's last shut-down).
void ZqResetFaceTable();
