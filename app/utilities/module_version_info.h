// A module's names and version as its version resource would give them,
// read from its module record: the product name and the internal name at
// their sub-blocks, and the product version packed as the foundation packs
// versions (1.20.3.1 is 0x01200361, printed "1.20.3a"). A module is a
// const QvModuleRecord*; null reads as a module without a resource.
#pragma once

#include <cstdint>

#include "app/utilities/module_record.h"
#include "foundation/qv_string.h"

// The sub-blocks a record answers.
constexpr char16_t kQvVersionProductName[] = u"\\StringFileInfo\\040904b0\\ProductName";
constexpr char16_t kQvVersionInternalName[] = u"\\StringFileInfo\\040904b0\\InternalName";

// The value at subBlock when it is 1 to 255 characters long, else "".
QvString QvGetVersionInfoString(const QvModuleRecord* module, const char16_t* subBlock);
// which 0: the product name, 1: the internal name; anything else "".
QvString QvGetModuleName(const QvModuleRecord* module, int32_t which);
// 0 for no module.
uint32_t QvGetModuleVersion(const QvModuleRecord* module);
inline uint32_t QvGetPackedModuleVersion(const QvModuleRecord* module) { return QvGetModuleVersion(module); }
