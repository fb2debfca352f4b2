// The places of the fields of the plug-in's preset image (QvPresetImage,
// 11,530 bytes): the unit presets live in, in slots A and B, host state and
// preset files. Every number is little-endian and read through the byte
// order helpers.
#pragma once

#include <cstdint>

namespace QvPresetImageLayout {

constexpr uint32_t kBytes = 11530;
constexpr uint32_t kVersion = 1;

constexpr uint32_t kSizeAt = 0;     // uint32, always kBytes
constexpr uint32_t kVersionAt = 4;  // uint32, always kVersion
constexpr uint32_t kProductAt = 8;  // byte
constexpr uint32_t kPbnAt = 9;
constexpr uint32_t kPremiumAt = 13;
constexpr uint32_t kOriginalAt = 17;
constexpr uint32_t kCategoryAt = 21;
constexpr uint32_t kNameAt = 22;
constexpr uint32_t kNameBytes = 128;
constexpr uint32_t kValueCountAt = 150;  // uint32, at most kMaxValues
constexpr uint32_t kValuesAt = 154;
constexpr uint32_t kMaxValues = 256;
constexpr uint32_t kValueBytes = 12;  // uint32 id, uint32 kind, 4-byte value

// The two impulse-response records, channel 1 then channel 2.
constexpr uint32_t kIrRecordAt[2] = {3226, 7378};
constexpr uint32_t kIrRecordBytes = 4152;
// Within an impulse-response record.
constexpr uint32_t kIrPbnAt = 0;
constexpr uint32_t kIrPremiumAt = 4;
constexpr uint32_t kIrOriginalAt = 8;
constexpr uint32_t kIrUuidAt = 12;
constexpr uint32_t kIrUuidBytes = 40;
constexpr uint32_t kIrPathAt = 52;
constexpr uint32_t kIrPathBytes = 4096;
constexpr uint32_t kIrResultAt = 4148;  // int32; 1: no impulse response loaded

static_assert(kValuesAt + kMaxValues * kValueBytes == kIrRecordAt[0], "the values end where the records begin");
static_assert(kIrRecordAt[1] + kIrRecordBytes == kBytes, "the second record ends the image");

}  // namespace QvPresetImageLayout
