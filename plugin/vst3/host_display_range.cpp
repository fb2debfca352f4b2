#include "plugin/vst3/host_display_range.h"

#include "plugin/vst3/shell/param_value_bytes.h"

QvHostDisplayRange QvGetHostDisplayRange(const QvHostParamRow& row) {
  switch (row.defaultValue.type) {
    case QvParamKind::kBool: {
      const bool labelled = row.options != nullptr && row.options[0] != 0;
      return {labelled ? QvHostDisplayStyle::kList : QvHostDisplayStyle::kToggle, 0.0f, 1.0f};
    }
    case QvParamKind::kInt:
      return {QvHostDisplayStyle::kList, 0.0f,
              static_cast<float>(static_cast<int64_t>(row.maximum.value.i) - row.minimum.value.i)};
    case QvParamKind::kFloat:
      return {QvHostDisplayStyle::kContinuous, row.displayScale * row.minimum.value.f + row.displayOffset,
              row.displayScale * row.maximum.value.f + row.displayOffset};
    default:
      return {QvHostDisplayStyle::kContinuous, 0.0f, 1.0f};
  }
}
