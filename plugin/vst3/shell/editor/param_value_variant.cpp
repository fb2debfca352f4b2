/*
 * Switches on a core value's kind, so that the tag alone decides which member of the union is
 * read.
 */
#include "plugin/vst3/shell/editor/param_value_variant.h"

QvVariant QvParamValueToVariant(const TorsaCore_Param_Value& value) {
  switch (value.type) {
    case 1:
      return QvVariant(value.value.bytes[0] != 0);
    case 2:
      return QvVariant(value.value.i);
    case 3:
      return QvVariant(value.value.f);
    default:
      return QvVariant();
  }
}
