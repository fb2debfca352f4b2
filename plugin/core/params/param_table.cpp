/*
 * Finds rows of the variant's table by a linear scan over ids and completes rows that carry no
 * value kind. The lookups by pointer and by name both go through QvParamRowIndex, so they agree on
 * which row an id means.
 */
#include "plugin/core/params/param_table.h"

#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/param_descriptors.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/params/variant_data.h"

int32_t QvParamRowIndex(uint32_t id) {
  const auto rows = QvVariantRecord().rows;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].id == id) return static_cast<int32_t>(i);
  }
  return -1;
}

const QvParamDef* QvFindParamRow(uint32_t id) {
  const int32_t index = QvParamRowIndex(id);
  return index < 0 ? nullptr : &QvVariantRecord().rows[static_cast<size_t>(index)];
}

const char* QvParamName(uint32_t id) {
  const QvParamDef* row = QvFindParamRow(id);
  return row != nullptr ? row->name : "";
}

void QvCompleteParamRow(QvParamDef& row) {
  if (row.defaultValue.type != kQvValueNone) return;
  const QvParamDescriptor* descriptor = QvFindParamDescriptor(row.id, false, -1, -1, nullptr, nullptr);
  if (descriptor == nullptr) return;
  row.min = descriptor->min;
  row.max = descriptor->max;
  row.defaultValue = descriptor->defaultValue;
  // Processor ids keep the descriptor's default. For the others the defaults table wins when its
  // lookup returns 0.
  if (QvIsProcessorParamId(row.id)) return;
  TorsaCore_Param_Value preset{};
  if (QvGetDefaultParamValue(row.id, &preset) == 0) row.defaultValue = preset;
}
