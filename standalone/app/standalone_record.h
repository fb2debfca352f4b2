// The program's own record, compiled in from its variant's standalone.json:
// the title it shows and reports to the plug-in, the processor class it
// hosts, the bundle it loads, its product id and version.
#pragma once

#include <cstdint>

struct KtrStandaloneRecord {
  const char* title;      // "Ironwake: Vorn"
  const char* className;  // "Vorn"
  const char* module;     // "Vorn.vst3"
  uint32_t productId;
  const char* version;    // "1.00"
  const char* program;    // "ironwake-vorn"
};

const KtrStandaloneRecord& KtrThisStandalone();

// The program's module record for the application framework: its product
// name (the class, "Vorn"), its version and the dialog frames.
struct QvModuleRecord;
const QvModuleRecord* KtrThisStandaloneModule();

// The company the hosted class must come from.
inline constexpr char kKtrVendor[] = "Vantrel";
