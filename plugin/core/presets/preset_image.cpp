/*
 * Fills an impulse-response record from a load's info or from a path, writes it in its stored form
 * and reads its path back as text. The store facts and the path are set in separate steps: setting
 * the store facts leaves the path alone but resets the load result, so a load's own result has to
 * be written after that step.
 */
#include "plugin/core/presets/preset_image.h"

#include <algorithm>
#include <cstring>

#include "plugin/core/base/byte_order.h"

namespace L = QvPresetImageLayout;

void QvSetIRRecordStoreInfo(QvIRRecord& record, const QvVariant& info) {
  record.pbn = 0;
  record.premium = 0;
  record.original = 0;
  std::memset(record.uuid, 0, sizeof record.uuid);
  record.loadResult = 1;
  if (info.GetType() != kQvVariantDictionary) return;
  const QvVariant& store = info.MemberConst("tradewell");
  if (store.GetType() == kQvVariantDictionary) {
    record.pbn = static_cast<int32_t>(store.MemberConst("pbn").ToUInt32());
    record.premium = static_cast<int32_t>(store.MemberConst("premium").ToUInt32());
    record.original = static_cast<int32_t>(store.MemberConst("original").ToUInt32());
  }
  const QvVariant& uuid = info.MemberConst("uuid");
  if (uuid.GetType() == kQvVariantString) {
    const QvString text = uuid.GetString();
    // One of the 40 bytes stays free, so a 60-byte text keeps its first 39 bytes and the zero left
    // by the clearing above ends it.
    const uint32_t n = std::min<uint32_t>(text.GetByteLength(), sizeof record.uuid - 1);
    std::memcpy(record.uuid, text.CStr(), n);
  }
}

void QvWriteIRRecord(const QvIRRecord& record, uint8_t* out) {
  std::memset(out, 0, L::kIrRecordBytes);
  QvByteOrder::StoreU32LE(out + L::kIrPbnAt, static_cast<uint32_t>(record.pbn));
  QvByteOrder::StoreU32LE(out + L::kIrPremiumAt, static_cast<uint32_t>(record.premium));
  QvByteOrder::StoreU32LE(out + L::kIrOriginalAt, static_cast<uint32_t>(record.original));
  std::memcpy(out + L::kIrUuidAt, record.uuid, L::kIrUuidBytes);
  std::memcpy(out + L::kIrPathAt, record.path, L::kIrPathBytes);
  QvByteOrder::StoreU32LE(out + L::kIrResultAt, static_cast<uint32_t>(record.loadResult));
}

void QvSetIRRecordPath(QvIRRecord& record, const char* text, uint32_t length) {
  const uint32_t n = std::min<uint32_t>(length, sizeof record.path - 1);
  // The field is cleared before the copy, so text must not point into record.path itself. With
  // length 0 text is not read.
  std::memset(record.path, 0, sizeof record.path);
  if (n > 0) std::memcpy(record.path, text, n);
}

QvString QvIRRecordPath(const QvIRRecord& record) {
  if (strnlen(record.path, sizeof record.path) == sizeof record.path) return QvString();
  return QvString(record.path);
}
