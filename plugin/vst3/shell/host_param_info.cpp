/*
 * Lays out one host parameter description at fixed offsets; writer and reader spell out the same
 * offsets by hand, so a moved field must change in both.
 */
#include "plugin/vst3/shell/host_param_info.h"

#include "plugin/vst3/shell/le_fields.h"

void QvWriteHostParamInfo(const QvHostParamInfo& info, uint8_t* out) {
  QvLe::PutText(out, 256, info.name);
  QvLe::PutText(out + 256, 256, info.unit);
  QvLe::PutF32(out + 512, info.lo);
  QvLe::PutF32(out + 516, info.hi);
  QvLe::PutF32(out + 520, info.defaultValue);
  QvLe::PutI32(out + 524, info.style);
  QvLe::PutU32(out + 528, info.paramId);
  QvLe::PutText(out + 532, 512, info.options);
  // The options field ends at 532 + 512 = 1044; these four zero bytes bring the 8-byte formatter
  // to 1048.
  QvLe::PutU32(out + 1044, 0);
  QvLe::PutU64(out + 1048, info.formatter);
}

bool QvReadHostParamInfo(const uint8_t* in, uint32_t size, QvHostParamInfo* info) {
  // The exact size match is what covers the unchecked offsets below.
  if (in == nullptr || info == nullptr || size != kQvHostParamInfoBytes) return false;
  QvLe::GetText(in, 256, info->name);
  QvLe::GetText(in + 256, 256, info->unit);
  info->lo = QvLe::GetF32(in + 512);
  info->hi = QvLe::GetF32(in + 516);
  info->defaultValue = QvLe::GetF32(in + 520);
  info->style = QvLe::GetI32(in + 524);
  info->paramId = QvLe::GetU32(in + 528);
  QvLe::GetText(in + 532, 512, info->options);
  info->formatter = QvLe::GetU64(in + 1048);
  return true;
}
