/*
 * Packs single values, structs and texts into the binary entries of an attribute list and unpacks
 * them again. The writers all end in SetBytes, the fixed-size readers start from Exact, and both
 * text readers finish in TextOf. A reader touches its output only when it returns true, so a
 * caller may preset a default.
 */
#include "plugin/vst3/message_attributes.h"

#include <cstring>
#include <vector>

#include "plugin/vst3/shell/le_fields.h"
#include "plugin/vst3/shell/param_value_bytes.h"

namespace QvMessageAttr {

namespace {

// The blob named id when it is exactly size bytes long.
const uint8_t* Exact(IAttributeList* list, const char* id, uint32_t size) {
  // A null list counts as a missing blob, so callers can pass on what getAttributes() gave without
  // a check of their own.
  if (list == nullptr) return nullptr;
  const void* data = nullptr;
  uint32_t got = 0;
  if (list->getBinary(id, data, got) != Steinberg::kResultOk || data == nullptr || got != size)
    return nullptr;
  // The pointer is borrowed from the list, so callers decode it at once and do not keep it.
  return static_cast<const uint8_t*>(data);
}

bool TextOf(const void* data, uint32_t size, QvString* text) {
  // The search stays within size bytes, so the assignment below is sure to stop at a NUL inside
  // the blob.
  if (data == nullptr || size == 0 || std::memchr(data, 0, size) == nullptr) return false;
  *text = static_cast<const char*>(data);
  return true;
}

}  // namespace

bool SetBytes(IAttributeList* list, const char* id, const void* data, uint32_t size) {
  return list != nullptr && list->setBinary(id, data, size) == Steinberg::kResultOk;
}

// The bytes live on this function's stack, so this relies on the list being done with them when
// setBinary returns. The other setters with a local buffer do too.
bool SetInt32(IAttributeList* list, const char* id, int32_t value) {
  uint8_t bytes[4];
  QvLe::PutI32(bytes, value);
  return SetBytes(list, id, bytes, sizeof bytes);
}

bool GetInt32(IAttributeList* list, const char* id, int32_t* value) {
  const uint8_t* at = Exact(list, id, 4);
  if (at == nullptr) return false;
  *value = QvLe::GetI32(at);
  return true;
}

bool SetFloat32(IAttributeList* list, const char* id, float value) {
  uint8_t bytes[4];
  QvLe::PutF32(bytes, value);
  return SetBytes(list, id, bytes, sizeof bytes);
}

bool GetFloat32(IAttributeList* list, const char* id, float* value) {
  const uint8_t* at = Exact(list, id, 4);
  if (at == nullptr) return false;
  *value = QvLe::GetF32(at);
  return true;
}

bool SetUInt8(IAttributeList* list, const char* id, uint8_t value) {
  return SetBytes(list, id, &value, 1);
}

bool GetUInt8(IAttributeList* list, const char* id, uint8_t* value) {
  const uint8_t* at = Exact(list, id, 1);
  if (at == nullptr) return false;
  *value = at[0];
  return true;
}

bool SetParamValue(IAttributeList* list, const char* id, const TorsaCore_Param_Value& value) {
  uint8_t bytes[kQvParamValueBytes];
  QvWriteParamValueBytes(value, bytes);
  return SetBytes(list, id, bytes, sizeof bytes);
}

bool GetParamValue(IAttributeList* list, const char* id, TorsaCore_Param_Value* value) {
  const uint8_t* at = Exact(list, id, kQvParamValueBytes);
  if (at == nullptr) return false;
  *value = QvReadParamValueBytes(at);
  return true;
}

bool SetNotification(IAttributeList* list, const char* id, const EXTERNAL_PLUGIN_NOTIFY& notification) {
  uint8_t bytes[kQvNotificationBytes];
  QvWriteNotification(notification, bytes);
  return SetBytes(list, id, bytes, sizeof bytes);
}

bool GetNotification(IAttributeList* list, const char* id, EXTERNAL_PLUGIN_NOTIFY* notification) {
  const uint8_t* at = Exact(list, id, kQvNotificationBytes);
  if (at == nullptr) return false;
  *notification = QvReadNotification(at);
  return true;
}

bool SetText(IAttributeList* list, const char* id, const QvString& text) {
  // The terminator is sent as well: "abc" makes a blob of 4 bytes. The maxSize a reader passes to
  // GetText therefore has to count the NUL.
  return SetBytes(list, id, text.CStr(), text.GetByteLength() + 1);
}

bool SetPaddedText(IAttributeList* list, const char* id, const QvString& text, uint32_t size) {
  const uint32_t length = text.GetByteLength();
  // A length equal to size is refused too, since no byte would be left for the NUL: a size of 4
  // takes at most 3 bytes of text.
  if (length >= size) return false;
  std::vector<uint8_t> bytes(size, 0);
  std::memcpy(bytes.data(), text.CStr(), length);
  return SetBytes(list, id, bytes.data(), size);
}

bool GetText(IAttributeList* list, const char* id, uint32_t maxSize, QvString* text) {
  if (list == nullptr) return false;
  const void* data = nullptr;
  uint32_t size = 0;
  // A blob that is too long is refused whole, not cut to maxSize.
  if (list->getBinary(id, data, size) != Steinberg::kResultOk || size > maxSize) return false;
  return TextOf(data, size, text);
}

bool GetPaddedText(IAttributeList* list, const char* id, uint32_t size, QvString* text) {
  // Exact gives null for a missing blob or a wrong size, and TextOf turns that null into false.
  return TextOf(Exact(list, id, size), size, text);
}

}  // namespace QvMessageAttr
