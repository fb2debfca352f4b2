// The component's description of one host parameter, as the controller
// builds its parameter list from it: 1056 bytes on the wire.
//
//    0  256  name (at most 255 bytes)       524  4  i32 style: 0 continuous,
//  256  256  unit (at most 255 bytes)                 1 toggle, 2 list
//  512    4  f32 lo of the display range    528  4  u32 processing-core id
//  516    4  f32 hi                         532 512 option labels, "\n"
//  520    4  f32 default, display value                between (at most 511)
// 1044    4  reserved, zero                1048  8  value formatter address
//
// The formatter is the address of a function of this module, or 0: it means
// something only because controller and component share one process and one
// module. Nothing reading the record may call it.
#pragma once

#include <cstdint>

constexpr uint32_t kQvHostParamInfoBytes = 1056;

struct QvHostParamInfo {
  char name[256];
  char unit[256];
  float lo;
  float hi;
  float defaultValue;
  int32_t style;
  uint32_t paramId;
  char options[512];
  uint64_t formatter;
};

// Texts longer than their fields are cut at a character boundary.
void QvWriteHostParamInfo(const QvHostParamInfo& info, uint8_t* out);
// -> false, with info untouched, unless size is the record's.
bool QvReadHostParamInfo(const uint8_t* in, uint32_t size, QvHostParamInfo* info);
