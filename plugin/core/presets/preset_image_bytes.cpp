/*
 * Converts a preset image and its parameter values to and from the stored bytes, one field at a
 * time. The struct can't be copied whole, because the stored fields are packed: the one-byte
 * product at 8 is followed directly by the pbn word at 9. Writer and reader use the same offsets,
 * so a change to one side has to be matched on the other. Writing takes the image as it is, while
 * reading limits the value count and ends the text fields.
 */
#include "plugin/core/presets/preset_image_bytes.h"

#include <bit>
#include <cstring>

#include "plugin/core/base/byte_order.h"
#include "plugin/core/params/param_values.h"

namespace L = QvPresetImageLayout;

void QvWriteParamValue(const TorsaCore_Param_Value& value, uint8_t out[8]) {
  QvByteOrder::StoreU32LE(out, static_cast<uint32_t>(value.type));
  if (value.type == kQvValueInt) {
    QvByteOrder::StoreU32LE(out + 4, static_cast<uint32_t>(value.value.i));
  } else if (value.type == kQvValueFloat) {
    // The float is stored as its bit pattern, not converted to a whole number: 1.0f is 0x3F800000
    // and becomes the bytes 00 00 80 3F.
    QvByteOrder::StoreU32LE(out + 4, std::bit_cast<uint32_t>(value.value.f));
  } else {
    std::memcpy(out + 4, value.value.bytes, 4);
  }
}

TorsaCore_Param_Value QvReadParamValue(const uint8_t in[8]) {
  TorsaCore_Param_Value v{};
  // The kind is not checked here. One that is neither int nor float keeps its 4 bytes in their
  // stored order, so reading and writing it back changes nothing.
  v.type = static_cast<int32_t>(QvByteOrder::LoadU32LE(in));
  if (v.type == kQvValueInt) {
    v.value.i = static_cast<int32_t>(QvByteOrder::LoadU32LE(in + 4));
  } else if (v.type == kQvValueFloat) {
    v.value.f = std::bit_cast<float>(QvByteOrder::LoadU32LE(in + 4));
  } else {
    std::memcpy(v.value.bytes, in + 4, 4);
  }
  return v;
}

void QvCopyTextField(char* field, uint32_t fieldBytes, const char* text, uint32_t length) {
  std::memset(field, 0, fieldBytes);
  // A field of 0 bytes has to return here, since fieldBytes - 1 below would wrap around to the
  // largest uint32.
  if (text == nullptr || fieldBytes == 0) return;
  // For a 4-byte field and the 4 bytes 61 62 C3 A9 ("ab" and a two-byte character), n starts at 3.
  // Byte 3 is a continuation byte, so n drops to 2, where C3 starts a character, and "ab" is
  // copied.
  uint32_t n = length < fieldBytes - 1 ? length : fieldBytes - 1;
  // Never end inside a character: back over its continuation bytes.
  if (n < length) {
    while (n > 0 && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(field, text, n);
}

namespace {

void ReadText(const uint8_t* in, char* field, uint32_t bytes) {
  std::memcpy(field, in, bytes);
  // The last byte is given up for the end even when the stored field is full, so string calls on
  // it stop inside the field.
  field[bytes - 1] = 0;
}

void WriteRecord(const QvIRRecord& record, uint8_t* out) {
  QvWriteIRRecord(record, out);
}

void ReadRecord(const uint8_t* in, QvIRRecord& record) {
  record.pbn = static_cast<int32_t>(QvByteOrder::LoadU32LE(in + L::kIrPbnAt));
  record.premium = static_cast<int32_t>(QvByteOrder::LoadU32LE(in + L::kIrPremiumAt));
  record.original = static_cast<int32_t>(QvByteOrder::LoadU32LE(in + L::kIrOriginalAt));
  ReadText(in + L::kIrUuidAt, record.uuid, L::kIrUuidBytes);
  ReadText(in + L::kIrPathAt, record.path, L::kIrPathBytes);
  record.loadResult = static_cast<int32_t>(QvByteOrder::LoadU32LE(in + L::kIrResultAt));
}

}  // namespace

void QvWritePresetImage(const QvPresetImage& image, uint8_t out[L::kBytes]) {
  std::memset(out, 0, L::kBytes);
  QvByteOrder::StoreU32LE(out + L::kSizeAt, image.size);
  QvByteOrder::StoreU32LE(out + L::kVersionAt, image.version);
  out[L::kProductAt] = image.product;
  QvByteOrder::StoreU32LE(out + L::kPbnAt, image.pbn);
  QvByteOrder::StoreU32LE(out + L::kPremiumAt, image.premium);
  QvByteOrder::StoreU32LE(out + L::kOriginalAt, image.original);
  out[L::kCategoryAt] = image.category;
  std::memcpy(out + L::kNameAt, image.name, L::kNameBytes);
  QvByteOrder::StoreU32LE(out + L::kValueCountAt, image.valueCount);
  // All 256 entries are written whatever valueCount says. Entry 255 starts at 154 + 12 * 255 =
  // 3214 and ends at 3226, where the first record begins.
  for (uint32_t k = 0; k < L::kMaxValues; ++k) {
    uint8_t* entry = out + L::kValuesAt + L::kValueBytes * k;
    QvByteOrder::StoreU32LE(entry, image.values[k].id);
    QvWriteParamValue(image.values[k].value, entry + 4);
  }
  for (uint32_t c = 0; c < 2; ++c) WriteRecord(image.ir[c], out + L::kIrRecordAt[c]);
}

void QvReadPresetImage(const uint8_t in[L::kBytes], QvPresetImage& image) {
  image.size = QvByteOrder::LoadU32LE(in + L::kSizeAt);
  image.version = QvByteOrder::LoadU32LE(in + L::kVersionAt);
  image.product = in[L::kProductAt];
  image.pbn = QvByteOrder::LoadU32LE(in + L::kPbnAt);
  image.premium = QvByteOrder::LoadU32LE(in + L::kPremiumAt);
  image.original = QvByteOrder::LoadU32LE(in + L::kOriginalAt);
  image.category = in[L::kCategoryAt];
  ReadText(in + L::kNameAt, image.name, L::kNameBytes);
  const uint32_t count = QvByteOrder::LoadU32LE(in + L::kValueCountAt);
  // valueCount bounds the walks over values, so a stored 300 has to become 256 here.
  image.valueCount = count < L::kMaxValues ? count : L::kMaxValues;
  for (uint32_t k = 0; k < L::kMaxValues; ++k) {
    const uint8_t* entry = in + L::kValuesAt + L::kValueBytes * k;
    image.values[k].id = QvByteOrder::LoadU32LE(entry);
    image.values[k].value = QvReadParamValue(entry + 4);
  }
  for (uint32_t c = 0; c < 2; ++c) ReadRecord(in + L::kIrRecordAt[c], image.ir[c]);
}
