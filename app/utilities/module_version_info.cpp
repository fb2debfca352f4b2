/*
 * Answers version-resource questions from a module record: a sub-block path selects one of its
 * strings, and its four version numbers are packed into one value. QvGetModuleName goes through
 * QvGetVersionInfoString, so both keep the same length limit.
 */
#include "app/utilities/module_version_info.h"

#include "foundation/qv_utf8.h"

namespace {

constexpr uint32_t kMaxValueChars = 255;

bool SameSubBlock(const char16_t* a, const char16_t* b) {
  while (*a && *a == *b) ++a, ++b;
  // True only when both strings ended together, so a path that merely begins like a known one does
  // not match.
  return *a == *b;
}

}  // namespace

QvString QvGetVersionInfoString(const QvModuleRecord* module, const char16_t* subBlock) {
  if (!module || !subBlock) return QvString();
  const char* value = nullptr;
  if (SameSubBlock(subBlock, kQvVersionProductName)) value = module->product;
  if (SameSubBlock(subBlock, kQvVersionInternalName)) value = module->name;
  if (!value) return QvString();
  // The resource reader's buffer holds 255 characters and its terminator.
  const uint32_t chars = QvUtf8CharCount(value);
  if (chars < 1 || chars > kMaxValueChars) return QvString();
  return QvString(value);
}

QvString QvGetModuleName(const QvModuleRecord* module, int32_t which) {
  if (which == 0) return QvGetVersionInfoString(module, kQvVersionProductName);
  if (which == 1) return QvGetVersionInfoString(module, kQvVersionInternalName);
  return QvString();
}

uint32_t QvGetModuleVersion(const QvModuleRecord* module) {
  if (!module) return 0;
  // Each number is taken as its low byte, as the resource's words would be.
  const uint32_t major = module->version[0] & 0xFF;
  const uint32_t minor = module->version[1] & 0xFF;
  const uint32_t third = module->version[2] & 0xFF;
  // The numbers 1 to 25 become the letters a to y; 26 wraps to 0, no letter, and 27 gives a again.
  const uint32_t step = (module->version[3] & 0xFF) % 26;
  return QvPackVersion(major, minor / 10, minor % 10, third, step == 0 ? 0 : 'a' + step - 1);
}
