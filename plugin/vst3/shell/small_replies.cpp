/*
 * Turns the short replies into bytes of a fixed layout and back, each writer paired with a reader
 * that uses the same offsets. The writers are given no size, so the caller's buffer must hold the
 * full record. The readers test the pointers and the exact size before they write any output, so a
 * refusal changes nothing.
 */
#include "plugin/vst3/shell/small_replies.h"

#include "plugin/vst3/shell/le_fields.h"
#include "plugin/vst3/shell/param_value_bytes.h"

void QvWriteHostToPluginReply(const QvHostToPluginReply& reply, uint8_t* out) {
  QvLe::PutI32(out, reply.paramId);
  QvWriteParamValueBytes(reply.value, out + 4);
}

bool QvReadHostToPluginReply(const uint8_t* in, uint32_t size, QvHostToPluginReply* reply) {
  if (in == nullptr || reply == nullptr || size != kQvHostToPluginReplyBytes) return false;
  reply->paramId = QvLe::GetI32(in);
  // The value takes the remaining eight bytes, 4 to 11.
  reply->value = QvReadParamValueBytes(in + 4);
  return true;
}

void QvWritePluginToHostReply(const QvPluginToHostReply& reply, uint8_t* out) {
  QvLe::PutI32(out, reply.hostIndex);
  QvLe::PutF32(out + 4, reply.displayValue);
}

bool QvReadPluginToHostReply(const uint8_t* in, uint32_t size, QvPluginToHostReply* reply) {
  if (in == nullptr || reply == nullptr || size != kQvPluginToHostReplyBytes) return false;
  reply->hostIndex = QvLe::GetI32(in);
  reply->displayValue = QvLe::GetF32(in + 4);
  return true;
}

void QvWriteHostVersion(const char* text, uint8_t* out) {
  QvLe::PutText(out, kQvHostVersionBytes, text);
}

bool QvReadHostVersion(const uint8_t* in, uint32_t size, char* out) {
  if (in == nullptr || out == nullptr || size != kQvHostVersionBytes) return false;
  QvLe::GetText(in, kQvHostVersionBytes, out);
  return true;
}
