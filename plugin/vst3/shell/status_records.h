// The processor's real-time status (QvRealTimeStatus, 140 bytes) and the
// plug-in's version facts (QvPluginVersionInfo, 72 bytes).
//
// QvRealTimeStatus is the processing core's own record, carried unchanged;
// the shell reads only byte 0, nonzero while the processor rendered within
// the last 50 ms.
//
// QvPluginVersionInfo:  0  4  u32 packed module version
//                       4 32  zero
//                      36  4  i32 result of the engine's version query
//                      40 32  engine build text
#pragma once

#include <cstdint>

constexpr uint32_t kQvRealTimeStatusBytes = 140;
constexpr uint32_t kQvPluginVersionInfoBytes = 72;

struct QvRealTimeStatus {
  uint8_t bytes[kQvRealTimeStatusBytes];

  bool IsRendering() const { return bytes[0] != 0; }
};

struct QvPluginVersionInfo {
  uint32_t moduleVersion;
  int32_t engineResult;
  char engineBuild[32];
};

void QvWriteRealTimeStatus(const QvRealTimeStatus& status, uint8_t* out);
// -> false, with the record untouched, unless size is the record's.
bool QvReadRealTimeStatus(const uint8_t* in, uint32_t size, QvRealTimeStatus* status);

void QvWritePluginVersionInfo(const QvPluginVersionInfo& info, uint8_t* out);
bool QvReadPluginVersionInfo(const uint8_t* in, uint32_t size, QvPluginVersionInfo* info);
