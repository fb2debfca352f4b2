/*
 * Converts a group reply between its struct and the 780-byte record: a 12-byte header, then a full
 * table of 64 entries whatever the count. Each entry's value goes through the shared parameter
 * value codec.
 */
#include "plugin/vst3/shell/param_group_reply.h"

#include <cstring>

#include "plugin/vst3/shell/le_fields.h"
#include "plugin/vst3/shell/param_value_bytes.h"

void QvWriteParamGroupReply(const QvParamGroupReply& reply, uint8_t* out) {
  QvLe::PutI32(out, reply.paramClass);
  QvLe::PutI32(out + 4, reply.group);
  // A count of 70 is written as 64, which keeps the loop inside entries and the record acceptable
  // to the reader.
  const uint32_t count = reply.count < kQvParamGroupCapacity ? reply.count : kQvParamGroupCapacity;
  QvLe::PutU32(out + 8, count);
  for (uint32_t i = 0; i < kQvParamGroupCapacity; ++i) {
    // The last entry, i = 63, starts at 12 + 63 * 12 = 768 and ends at 780.
    uint8_t* at = out + 12 + i * kQvParamGroupEntryBytes;
    if (i < count) {
      QvLe::PutI32(at, reply.entries[i].paramId);
      QvWriteParamValueBytes(reply.entries[i].value, at + 4);
    } else {
      std::memset(at, 0, kQvParamGroupEntryBytes);
    }
  }
}

bool QvReadParamGroupReply(const uint8_t* in, uint32_t size, QvParamGroupReply* reply) {
  if (in == nullptr || reply == nullptr || size != kQvParamGroupReplyBytes) return false;
  const uint32_t count = QvLe::GetU32(in + 8);
  if (count > kQvParamGroupCapacity) return false;
  reply->paramClass = QvLe::GetI32(in);
  reply->group = QvLe::GetI32(in + 4);
  reply->count = count;
  for (uint32_t i = 0; i < kQvParamGroupCapacity; ++i) {
    const uint8_t* at = in + 12 + i * kQvParamGroupEntryBytes;
    reply->entries[i].paramId = QvLe::GetI32(at);
    reply->entries[i].value = QvReadParamValueBytes(at + 4);
  }
  return true;
}
