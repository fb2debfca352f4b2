// QvLibrarianCatalog: the positions a library folder's "catalog.json" gives
// its entries. The file holds one JSON object whose member names are entry
// names (exact, extension included) and whose values are positions; 0 means
// no position. A missing or unreadable file, text that is not JSON and a
// document that is not an object give no positions at all.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"
#include "foundation/qv_variant.h"

constexpr const char* kQvLibrarianCatalogName = "catalog.json";

class QvLibrarianCatalog {
 public:
  // Reads the catalog of folder; never fails.
  void Load(const QvString& folder);
  uint32_t GetPosition(const QvString& name) const;

  // A catalog value as a position: integers that fit in 32 unsigned bits as
  // they are, negative ones as 0; decimal text the same way; booleans as 0
  // or 1; anything else as 0.
  static uint32_t PositionOf(const QvVariant& value);

 private:
  QvVariant document_;
};
