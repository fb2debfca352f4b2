// What the editor learns of the current preset: its header facts and path
// (QvPresetInfo, 4240 bytes) and its two impulse-response slot records
// (QvIRInfo, 8304 bytes).
//
// QvPresetInfo:   0  12  three i32: the preset image's three 32-bit fields
//                        after its product byte, in order
//                12   4  i32 category (the image's category byte)
//                16 128  preset name
//               144 4096 file path of the current preset
#pragma once

#include <cstdint>

constexpr uint32_t kQvPresetInfoBytes = 4240;
// One slot record of the processing core's preset image, carried unchanged.
constexpr uint32_t kQvIRSlotBytes = 4152;
constexpr uint32_t kQvIRInfoBytes = 2 * kQvIRSlotBytes;

struct QvPresetInfo {
  int32_t imageFields[3];
  int32_t category;
  char name[128];
  char path[4096];
};

// IR channel 1's record at offset 0, channel 2's at 4152, byte for byte as
// they stand in the preset image.
struct QvIRInfo {
  uint8_t slots[2][kQvIRSlotBytes];
};

void QvWritePresetInfo(const QvPresetInfo& info, uint8_t* out);
// -> false, with info untouched, unless size is the record's.
bool QvReadPresetInfo(const uint8_t* in, uint32_t size, QvPresetInfo* info);

void QvWriteIRInfo(const QvIRInfo& info, uint8_t* out);
bool QvReadIRInfo(const uint8_t* in, uint32_t size, QvIRInfo* info);
