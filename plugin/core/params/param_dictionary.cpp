/*
 * Reads a value without adding the id; absent ids give a zeroed value.
 */
#include "plugin/core/params/param_dictionary.h"

TorsaCore_Param_Value QvDictionaryValue(const QvParamDictionary& dictionary, uint32_t id) {
  const TorsaCore_Param_Value* v = dictionary.Find(id);
  return v != nullptr ? *v : TorsaCore_Param_Value{};
}
