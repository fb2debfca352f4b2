/*
 * Rewrites host values in place into the kind and scale that engine rows take. Each converter
 * reads the old value first and then stores a newly made one, so the kind may change along with
 * the number. None keeps any state, and only QvConvertNoteValue reads its second argument.
 */
#include "plugin/core/params/param_converters.h"

#include "plugin/core/params/param_values.h"

namespace {

enum : int32_t { kSyncTriplet = 2, kSyncDotted = 3 };

constexpr float kSteps[] = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f,  4.5f,  5.0f,  5.5f,  6.0f,
                            6.5f, 7.0f, 8.0f, 9.0f, 10.0f, 15.0f, 20.0f, 25.0f, 30.0f, 35.0f, 40.0f};
constexpr int32_t kStepCount = static_cast<int32_t>(sizeof kSteps / sizeof kSteps[0]);

}  // namespace

void QvConvertStepToFloat(TorsaCore_Param_Value* value, const TorsaCore_Param_Value*) {
  const int32_t step = QvParamValueAsInt(*value);
  *value = QvFloatValue(step >= 0 && step < kStepCount ? kSteps[step] : 1.0f);
}

void QvConvertNoteValue(TorsaCore_Param_Value* value, const TorsaCore_Param_Value* override) {
  int32_t n = QvParamValueAsInt(*value);
  if (n < 0) n = 0;
  if (n > 6) n = 6;
  // A missing override counts as sync mode 0, which gives the undotted, non-triplet note.
  const int32_t sync = override != nullptr ? QvParamValueAsInt(*override) : 0;
  int32_t note;
  // The whole note leaves the pattern: at n = 6 the formula below would give 1, -1 and 0. For n =
  // 2 it gives 13 as triplet, 11 dotted and 12 otherwise.
  if (n == 6) {
    note = sync == kSyncTriplet ? 4 : sync == kSyncDotted ? 2 : 1;
  } else {
    note = (sync == kSyncTriplet ? 19 : sync == kSyncDotted ? 17 : 18) - 3 * n;
  }
  *value = QvIntValue(note);
}

void QvConvertToBool(TorsaCore_Param_Value* value, const TorsaCore_Param_Value*) {
  *value = QvBoolValue(QvParamValueAsBool(*value));
}

void QvConvertTrackingMode(TorsaCore_Param_Value* value, const TorsaCore_Param_Value*) {
  *value = QvIntValue(QvParamValueAsInt(*value) == 0 ? 1 : 3);
}

void QvConvertFilterSwitch(TorsaCore_Param_Value* value, const TorsaCore_Param_Value*) {
  *value = QvFloatValue(QvParamValueAsBool(*value) ? 80.0f : 19.9f);
}

void QvConvertAngle(TorsaCore_Param_Value* value, const TorsaCore_Param_Value*) {
  *value = QvFloatValue(QvParamValueAsInt(*value) == 1 ? 45.0f : 0.0f);
}
