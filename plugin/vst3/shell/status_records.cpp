/*
 * Converts the real-time status and the version facts between struct and bytes. The status is
 * copied whole, while the version record is placed field by field; both readers insist on the
 * exact record size.
 */
#include "plugin/vst3/shell/status_records.h"

#include <cstring>

#include "plugin/vst3/shell/le_fields.h"

void QvWriteRealTimeStatus(const QvRealTimeStatus& status, uint8_t* out) {
  std::memcpy(out, status.bytes, kQvRealTimeStatusBytes);
}

bool QvReadRealTimeStatus(const uint8_t* in, uint32_t size, QvRealTimeStatus* status) {
  if (in == nullptr || status == nullptr || size != kQvRealTimeStatusBytes) return false;
  std::memcpy(status->bytes, in, kQvRealTimeStatusBytes);
  return true;
}

void QvWritePluginVersionInfo(const QvPluginVersionInfo& info, uint8_t* out) {
  QvLe::PutU32(out, info.moduleVersion);
  // Bytes 4 to 35 are cleared so that nothing left in the caller's buffer goes out.
  std::memset(out + 4, 0, 32);
  QvLe::PutI32(out + 36, info.engineResult);
  QvLe::PutText(out + 40, 32, info.engineBuild);
}

bool QvReadPluginVersionInfo(const uint8_t* in, uint32_t size, QvPluginVersionInfo* info) {
  if (in == nullptr || info == nullptr || size != kQvPluginVersionInfoBytes) return false;
  info->moduleVersion = QvLe::GetU32(in);
  info->engineResult = QvLe::GetI32(in + 36);
  QvLe::GetText(in + 40, 32, info->engineBuild);
  return true;
}
