/*
 * Answers single lookups in the variant record's default and neutral tables, and copies either
 * table into a dictionary. Both tables go through the same two helpers. A single lookup refuses
 * processor ids, while the dictionary copy passes on each row unfiltered.
 */
#include "plugin/core/params/param_defaults.h"

#include <span>

#include "plugin/core/base/core_result.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/variant_data.h"

namespace {

int32_t Lookup(std::span<const QvParamEntry> table, uint32_t id, TorsaCore_Param_Value* out) {
  // Cleared before the tests, so a failed lookup leaves kind 0 and not the caller's old value.
  // With a null out the call only tells whether the id is held.
  if (out != nullptr) *out = TorsaCore_Param_Value{};
  if (QvIsProcessorParamId(id)) return QvCoreResult::kBadArgument;
  for (const QvParamEntry& entry : table) {
    if (entry.id != id) continue;
    if (out != nullptr) *out = entry.value;
    return 0;
  }
  return QvCoreResult::kBadArgument;
}

QvParamDictionary DictionaryOf(std::span<const QvParamEntry> table) {
  QvParamDictionary dictionary;
  for (const QvParamEntry& entry : table) dictionary.FindOrAdd(entry.id, entry.value);
  return dictionary;
}

}  // namespace

int32_t QvGetDefaultParamValue(uint32_t id, TorsaCore_Param_Value* out) {
  return Lookup(QvVariantRecord().defaults, id, out);
}

int32_t QvGetNeutralParamValue(uint32_t id, TorsaCore_Param_Value* out) {
  return Lookup(QvVariantRecord().neutral, id, out);
}

QvParamDictionary QvDefaultParamDictionary() { return DictionaryOf(QvVariantRecord().defaults); }
QvParamDictionary QvNeutralParamDictionary() { return DictionaryOf(QvVariantRecord().neutral); }
