// What a module says of itself: its name, its version quad and the product
// it belongs to. Each module compiles in its own record, generated from the
// project's version; a program without one (a test, say) may define its own.
#pragma once

#include <cstdint>

struct QvModuleRecord {
  const char* name;     // "Vorn"
  uint16_t version[4];  // major, minor, patch, fourth
  const char* product;  // "Ironwake: Vorn"
};

// The record of the module this code was linked into; null when it has none.
const QvModuleRecord* QvThisModuleRecord();
