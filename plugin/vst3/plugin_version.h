// The plug-in version text the factory publishes: "a.bc.d" and a letter for
// the fourth number (none for 0, a for 1 and so on, counted modulo 26), as
// 1.02.3a for the version 1.2.3.1.
#pragma once

#include <cstddef>

#include "app/utilities/module_record.h"

// The text of this module's version in a static buffer that later calls
// overwrite. Without a module record the buffer is left as it is (empty at
// first).
const char* QvFormatPluginVersion();

// The same into out, of size bytes; nothing is written without a record.
void QvFormatVersionText(const QvModuleRecord* record, char* out, size_t size);
