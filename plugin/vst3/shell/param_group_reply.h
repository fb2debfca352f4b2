// The values, or the MIDI assignments, of one parameter group
// (QvParamGroupReply, 780 bytes):
//    0  4  i32 parameter class, as asked
//    4  4  i32 group base id, as asked
//    8  4  u32 count, 0..64
//   12 768 64 entries of 12 bytes: i32 parameter id, then its 8-byte value
// In the MIDI-assignment form an entry's value is of kind 2 holding the
// assigned controller number, or of kind 0 holding 255 when none is.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

constexpr uint32_t kQvParamGroupReplyBytes = 780;
constexpr uint32_t kQvParamGroupEntryBytes = 12;
constexpr uint32_t kQvParamGroupCapacity = 64;

struct QvParamGroupEntry {
  int32_t paramId;
  TorsaCore_Param_Value value;
};

struct QvParamGroupReply {
  int32_t paramClass;
  int32_t group;
  uint32_t count;
  QvParamGroupEntry entries[kQvParamGroupCapacity];
};

// Entries at and beyond count are written as zeros.
void QvWriteParamGroupReply(const QvParamGroupReply& reply, uint8_t* out);
// -> false, with reply untouched, unless size is the record's and the count
// is at most 64.
bool QvReadParamGroupReply(const uint8_t* in, uint32_t size, QvParamGroupReply* reply);
