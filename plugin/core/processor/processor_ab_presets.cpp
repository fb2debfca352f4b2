// Slots A and B outside the dispatcher: the plain copy, the preset
// information for the editor, the modified flag.
#include <cstring>

#include "plugin/core/base/byte_order.h"
#include "plugin/core/base/core_result.h"
#include "plugin/core/processor/plugin_processor.h"

int32_t QvPluginProcessor2::CopyPreset(int32_t fromSlot, int32_t toSlot) {
  if (fromSlot < 0 || fromSlot > 1 || toSlot < 0 || toSlot > 1 || fromSlot == toSlot)
    return QvCoreResult::kBadArgument;
  QvPresetImage* to = SlotImage(toSlot);
  if (to == current_) return QvCoreResult::kBadArgument;
  *to = *SlotImage(fromSlot);
  return 0;
}

int32_t QvPluginProcessor2::GetPresetInfo(uint8_t out[kPresetInfoBytes]) const {
  std::memset(out, 0, kPresetInfoBytes);
  QvByteOrder::StoreU32LE(out + 0, current_->pbn);
  QvByteOrder::StoreU32LE(out + 4, current_->premium);
  QvByteOrder::StoreU32LE(out + 8, current_->original);
  QvByteOrder::StoreU32LE(out + 12, current_->category);
  std::memcpy(out + 16, current_->name, QvPresetImageLayout::kNameBytes);
  std::memcpy(out + 16 + QvPresetImageLayout::kNameBytes, lastPresetPath_, sizeof lastPresetPath_);
  // Both texts end inside their fields.
  out[16 + QvPresetImageLayout::kNameBytes - 1] = 0;
  out[kPresetInfoBytes - 1] = 0;
  return 0;
}

int32_t QvPluginProcessor2::SetModified(uint8_t modified) {
  modified_[GetCurrentSlot()] = modified;
  return 0;
}
