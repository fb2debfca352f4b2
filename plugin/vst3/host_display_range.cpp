/*
 * Derives a parameter's display range from its table row and converts between that range and the
 * normalised 0..1. Both directions take a list's step count from ListSteps, so they undo each
 * other up to rounding.
 */
#include "plugin/vst3/host_display_range.h"

#include <cmath>

#include "plugin/vst3/shell/param_value_bytes.h"

QvHostDisplayRange QvGetHostDisplayRange(const QvHostParamRow& row) {
  switch (row.defaultValue.type) {
    case QvParamKind::kBool: {
      // An empty options counts as no labels.
      const bool labelled = row.options != nullptr && row.options[0] != 0;
      return {labelled ? QvHostDisplayStyle::kList : QvHostDisplayStyle::kToggle, 0.0f, 1.0f};
    }
    case QvParamKind::kInt:
      return {QvHostDisplayStyle::kList, 0.0f,
              static_cast<float>(static_cast<int64_t>(row.maximum.value.i) - row.minimum.value.i)};
    case QvParamKind::kFloat:
      // A negative displayScale puts lo above hi; the conversions below work with that too.
      return {QvHostDisplayStyle::kContinuous, row.displayScale * row.minimum.value.f + row.displayOffset,
              row.displayScale * row.maximum.value.f + row.displayOffset};
    default:
      return {QvHostDisplayStyle::kContinuous, 0.0f, 1.0f};
  }
}

namespace {

double ListSteps(const QvHostDisplayRange& range) {
  return std::trunc(static_cast<double>(range.hi) - range.lo + 0.5);
}

}  // namespace

float QvNormalizedToDisplay(const QvHostDisplayRange& range, double normalized) {
  // With range 0..4, 0.6 gives 2.4, not a whole step.
  if (range.style == QvHostDisplayStyle::kList) return static_cast<float>(ListSteps(range) * normalized);
  return static_cast<float>(range.lo + normalized * (static_cast<double>(range.hi) - range.lo));
}

double QvDisplayToNormalized(const QvHostDisplayRange& range, float display) {
  if (range.style == QvHostDisplayStyle::kList) {
    const double steps = ListSteps(range);
    return steps != 0.0 ? display / steps : 0.0;
  }
  const double span = static_cast<double>(range.hi) - range.lo;
  // An empty range has one value; anything else would be a NaN for the host.
  return span != 0.0 ? (display - range.lo) / span : 0.0;
}
