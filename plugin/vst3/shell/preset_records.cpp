/*
 * Moves the preset facts field by field in a fixed byte order, but copies the impulse-response
 * slots as raw bytes, since those already have the preset image's layout.
 */
#include "plugin/vst3/shell/preset_records.h"

#include <cstring>

#include "plugin/vst3/shell/le_fields.h"

void QvWritePresetInfo(const QvPresetInfo& info, uint8_t* out) {
  for (int i = 0; i < 3; ++i) QvLe::PutI32(out + 4 * i, info.imageFields[i]);
  QvLe::PutI32(out + 12, info.category);
  QvLe::PutText(out + 16, 128, info.name);
  // The path starts at 16 + 128 = 144 and fills the record to 4240; its text is cut to at most
  // 4095 bytes.
  QvLe::PutText(out + 144, 4096, info.path);
}

bool QvReadPresetInfo(const uint8_t* in, uint32_t size, QvPresetInfo* info) {
  if (in == nullptr || info == nullptr || size != kQvPresetInfoBytes) return false;
  for (int i = 0; i < 3; ++i) info->imageFields[i] = QvLe::GetI32(in + 4 * i);
  info->category = QvLe::GetI32(in + 12);
  QvLe::GetText(in + 16, 128, info->name);
  QvLe::GetText(in + 144, 4096, info->path);
  return true;
}

void QvWriteIRInfo(const QvIRInfo& info, uint8_t* out) {
  std::memcpy(out, info.slots[0], kQvIRSlotBytes);
  std::memcpy(out + kQvIRSlotBytes, info.slots[1], kQvIRSlotBytes);
}

bool QvReadIRInfo(const uint8_t* in, uint32_t size, QvIRInfo* info) {
  // One size covers both slots, 2 * 4152 = 8304, so info is filled whole or left alone.
  if (in == nullptr || info == nullptr || size != kQvIRInfoBytes) return false;
  std::memcpy(info->slots[0], in, kQvIRSlotBytes);
  std::memcpy(info->slots[1], in + kQvIRSlotBytes, kQvIRSlotBytes);
  return true;
}
