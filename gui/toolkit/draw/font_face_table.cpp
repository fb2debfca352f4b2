/*
 * Keeps a list of face rows behind one mutex, which adding, lookup and reset all hold. Adding
 * overwrites a row whose name matches, so names stay unique and lookup can stop at its first hit.
 */
#include "gui/toolkit/draw/font_face_table.h"

#include <mutex>
#include <vector>

#include "gui/toolkit/draw/graphics_runtime.h"

namespace {

struct Row {
  std::string face;
  ZqFaceAlias alias;
};

std::vector<Row> BuiltInRows() {
  return {
      {"Arial", {"Liberation Sans", kZqAliasKeepsWeight}},
      {"Courier New", {"Liberation Mono", kZqAliasKeepsWeight}},
      {"Times New Roman", {"Liberation Serif", kZqAliasKeepsWeight}},
  };
}

// At namespace scope, built before main: a shut-down run from an exit
// handler still finds it alive.
std::mutex gLock;
std::vector<Row> gRows = BuiltInRows();
std::vector<Row>& Rows() { return gRows; }

}  // namespace

bool ZqAddFaceAlias(std::string_view face, std::string_view family, int32_t weight) {
  if (!ZqGraphicsRunning() || face.empty() || family.empty()) return false;
  std::lock_guard<std::mutex> hold(gLock);
  for (Row& row : Rows()) {
    if (row.face == face) {
      row.alias = {std::string(family), weight};
      return true;
    }
  }
  Rows().push_back({std::string(face), {std::string(family), weight}});
  return true;
}

std::optional<ZqFaceAlias> ZqLookUpFaceAlias(std::string_view face) {
  std::lock_guard<std::mutex> hold(gLock);
  for (const Row& row : Rows()) {
    // The match is exact, so "arial" does not match "Arial". The alias is returned as a copy,
    // which stays valid after the lock is released.
    if (row.face == face) return row.alias;
  }
  return std::nullopt;
}

void ZqResetFaceTable() {
  std::lock_guard<std::mutex> hold(gLock);
  // Drops added rows and undoes overwritten ones.
  Rows() = BuiltInRows();
}
