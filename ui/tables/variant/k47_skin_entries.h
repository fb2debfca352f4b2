// The linked variant's pedal, post-effect and amp tables with their panel
// file names as strings: built when the module loads, in table order, and
// released when it unloads. The rows and counts are the generated constant
// data (k47_skin_entry_data.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/qv_string.h"
#include "ui/tables/k47_skin_entry_data.h"

struct K47PedalSkinEntry {
  uint32_t selector;  // pedal and post: the refresh base (all bits set: none); amp: the amp-model value
  uint32_t second;    // amp: the panel's refresh base; else 0
  QvString skinFile;
  uint32_t placeholder;
  uint32_t rowCount;
  const K47ControlRow* rows;
};
// The amp table's records have the same layout.
using K47AmpSkinEntry = K47PedalSkinEntry;

struct K47SkinTable {
  const K47PedalSkinEntry* entries;
  size_t count;  // 0 when the module could not build the table's strings
};

K47SkinTable K47PedalTable();
K47SkinTable K47PostTable();
K47SkinTable K47AmpTable();
