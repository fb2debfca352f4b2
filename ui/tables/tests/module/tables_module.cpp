// A module that holds a variant's tables, for the load and unload test: it
// hands out the first pedal panel's file name and the tables' sizes.
#include <cstddef>

#include "ui/tables/variant/k47_skin_entries.h"

extern "C" __attribute__((visibility("default"))) const char* IwTablesFirstPedalSkin() {
  const K47SkinTable t = K47PedalTable();
  return t.count > 0 ? t.entries[0].skinFile.CStr() : nullptr;
}

extern "C" __attribute__((visibility("default"))) size_t IwTablesEntryCount() {
  return K47PedalTable().count + K47PostTable().count + K47AmpTable().count;
}
