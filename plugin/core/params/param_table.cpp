#include "plugin/core/params/param_table.h"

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
