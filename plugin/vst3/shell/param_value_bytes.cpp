/*
 * Encodes parameter values and notifications as little-endian bytes for the larger records. A
 * value's kind is written first and picks the member on both sides, so writer and reader must keep
 * the same cases.
 */
#include "plugin/vst3/shell/param_value_bytes.h"

#include "plugin/vst3/shell/le_fields.h"

void QvWriteParamValueBytes(const TorsaCore_Param_Value& value, uint8_t* out) {
  QvLe::PutI32(out, value.type);
  switch (value.type) {
    case QvParamKind::kBool:
      // Widened to four bytes, so a 1 becomes 01 00 00 00 and the reader needs just the first.
      QvLe::PutU32(out + 4, value.value.b);
      break;
    case QvParamKind::kFloat:
      QvLe::PutF32(out + 4, value.value.f);
      break;
    default:
      QvLe::PutI32(out + 4, value.value.i);
      break;
  }
}

TorsaCore_Param_Value QvReadParamValueBytes(const uint8_t* in) {
  TorsaCore_Param_Value value{};
  value.type = QvLe::GetI32(in);
  switch (value.type) {
    case QvParamKind::kBool:
      value.value.b = in[4];
      break;
    case QvParamKind::kFloat:
      value.value.f = QvLe::GetF32(in + 4);
      break;
    // Kind 0 lands here too, so the 255 that marks an unassigned controller survives the round
    // trip.
    default:
      value.value.i = QvLe::GetI32(in + 4);
      break;
  }
  return value;
}

void QvWriteNotification(const EXTERNAL_PLUGIN_NOTIFY& notification, uint8_t* out) {
  QvLe::PutI32(out, notification.what);
  QvLe::PutI32(out + 4, notification.intParam1);
  QvLe::PutI32(out + 8, notification.intParam2);
  QvLe::PutI32(out + 12, notification.intParam3);
}

EXTERNAL_PLUGIN_NOTIFY QvReadNotification(const uint8_t* in) {
  return EXTERNAL_PLUGIN_NOTIFY{QvLe::GetI32(in), QvLe::GetI32(in + 4), QvLe::GetI32(in + 8),
                                QvLe::GetI32(in + 12)};
}

TorsaCore_Param_Value QvParamFloat(float f) {
  TorsaCore_Param_Value value{};
  value.type = QvParamKind::kFloat;
  value.value.f = f;
  return value;
}

// The kind is taken as given: 0 with 255 builds the entry for no controller.
TorsaCore_Param_Value QvParamInt(int32_t kind, int32_t i) {
  TorsaCore_Param_Value value{};
  value.type = kind;
  value.value.i = i;
  return value;
}
