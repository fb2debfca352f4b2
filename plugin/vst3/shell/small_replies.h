// The short replies:
//   host parameter count       4  i32 N
//   host-to-plugin conversion 12  i32 parameter id at 0, parameter value at 4
//   plugin-to-host conversion  8  i32 host index at 0, f32 display value at 4
//   parameter value            8  the parameter value
//   MIDI assignment            1  uint8 controller number, 255 none
//   host id                    4  i32
//   host version              16  text, at most 15 bytes
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

constexpr uint32_t kQvHostParamCountBytes = 4;
constexpr uint32_t kQvHostToPluginReplyBytes = 12;
constexpr uint32_t kQvPluginToHostReplyBytes = 8;
constexpr uint32_t kQvParamValueReplyBytes = 8;
constexpr uint32_t kQvMidiAssignReplyBytes = 1;
constexpr uint32_t kQvHostIdBytes = 4;
constexpr uint32_t kQvHostVersionBytes = 16;
constexpr uint8_t kQvNoController = 255;

struct QvHostToPluginReply {
  int32_t paramId;
  TorsaCore_Param_Value value;
};

struct QvPluginToHostReply {
  int32_t hostIndex;
  float displayValue;
};

void QvWriteHostToPluginReply(const QvHostToPluginReply& reply, uint8_t* out);
// -> false, with reply untouched, unless size is the reply's.
bool QvReadHostToPluginReply(const uint8_t* in, uint32_t size, QvHostToPluginReply* reply);

void QvWritePluginToHostReply(const QvPluginToHostReply& reply, uint8_t* out);
bool QvReadPluginToHostReply(const uint8_t* in, uint32_t size, QvPluginToHostReply* reply);

// The version text, cut to 15 bytes at a character boundary, NUL-padded.
void QvWriteHostVersion(const char* text, uint8_t* out);
// out has room for 16 bytes; the text stops at the field's first NUL.
bool QvReadHostVersion(const uint8_t* in, uint32_t size, char* out);
