/*
 * Converts between a raw preset image and an asset container that carries the store fields in its
 * "meta". The image constructor followed by Save is the way out; Load, or ReadInfo for the header
 * alone, is the way in. Both readers clear the fields first and pass "meta" through TakeFields, so
 * they apply one rule. On loading, "meta" decides and the image's own field bytes are overwritten
 * to match it.
 */
#include "plugin/core/assets/tradewell_preset.h"

#include "plugin/core/assets/asset_container.h"
#include "plugin/core/base/byte_order.h"

namespace {

constexpr uint32_t kFirstPbn = 64000;
constexpr uint32_t kLastPbn = 73999;

}  // namespace

TradewellPreset::TradewellPreset() = default;

TradewellPreset::TradewellPreset(const QvBuffer& image) : payload_(image) {
  const uint8_t* bytes = image.GetBlock();
  const uint64_t length = image.GetLength();
  // An image of 8 bytes or fewer has no product byte; 0 stands in for it and gives the bare family
  // name.
  schema_ = SchemaForProduct(length > kProductOffset ? bytes[kProductOffset] : 0);
  // The fields are read all together or not at all. They are taken as they stand, without the
  // range rule that TakeFields applies.
  if (length >= kFieldsEnd) {
    pbn_ = static_cast<int32_t>(QvByteOrder::LoadU32LE(bytes + kPbnOffset));
    premium_ = static_cast<int32_t>(QvByteOrder::LoadU32LE(bytes + kPremiumOffset));
    original_ = static_cast<int32_t>(QvByteOrder::LoadU32LE(bytes + kOriginalOffset));
  }
}

QvString TradewellPreset::SchemaForProduct(uint8_t product) {
  switch (product) {
    case 3:
      return QvString("Ironwake:Vorn");
    case 1:
      return QvString("Ironwake:Kesh");
    case 2:
      return QvString("Ironwake:Ulvo");
    default:
      return QvString(kSchemaFamily);
  }
}

// Sets the fields only when the rule holds and otherwise leaves them untouched, so callers must
// have zeroed them before. Failing the rule is no error: the result is 0 and the preset simply
// counts as no store preset.
int32_t TradewellPreset::TakeFields(const QvVariant& meta) {
  if (meta.GetType() == kQvVariantEmpty) return 0;
  if (meta.GetType() != kQvVariantDictionary) return kBadMeta;
  const uint32_t pbn = meta.MemberConst("pbn").ToUInt32();
  const uint32_t premium = meta.MemberConst("premium").ToUInt32();
  const uint32_t original = meta.MemberConst("original").ToUInt32();
  if (premium != 1 || pbn < kFirstPbn || pbn > kLastPbn) return 0;
  pbn_ = static_cast<int32_t>(pbn);
  premium_ = 1;
  original_ = original == 1 ? 1 : 0;
  return 0;
}

int32_t TradewellPreset::Save(QvBuffer& out) {
  try {
    if (out.GetCapacity() == 0 && !out.IsLocked()) out.Reset();
    QvVariant meta;
    meta.MakeDictionary();
    meta.Member("pbn") = QvVariant(pbn_);
    meta.Member("premium") = QvVariant(static_cast<uint32_t>(premium_));
    meta.Member("original") = QvVariant(static_cast<uint32_t>(original_));
    if (premium_ != 1) return kNotPremium;
    return QvAssetContainer::Write(schema_, static_cast<uint32_t>(version_), meta, payload_, true, out);
  } catch (eQvException) {
    return QvAssetContainer::kNoMemory;
  }
}

int32_t TradewellPreset::Load(const uint8_t* data, uint64_t size) {
  // Cleared before the first check, so no failure can leave the fields of an earlier call visible.
  pbn_ = premium_ = original_ = 0;
  if (data == nullptr || size == 0) return kNoData;
  try {
    uint32_t version = 0;
    // Image and meta stay local until every check has passed, which keeps the earlier payload on a
    // refusal. The schema is read straight into the member and may change even then.
    QvBuffer image;
    QvVariant meta;
    int32_t result = QvAssetContainer::Read(data, size, schema_, version, image, meta);
    if (result < 0) return result;
    // An image too short for its store fields is no preset image.
    if (schema_.Find(QvString(kSchemaFamily)) < 0 || image.GetLength() < kFieldsEnd) return kNotAMarketPreset;
    if (version != static_cast<uint32_t>(version_)) return kOtherVersion;
    result = TakeFields(meta);
    if (result < 0) return result;
    payload_ = image;
    // The length check above guarantees 21 bytes, so the three stores stay inside the payload.
    // With "meta" naming 74000, for instance, they write zeros over whatever the image held.
    uint8_t* bytes = payload_.GetData();
    QvByteOrder::StoreU32LE(bytes + kOriginalOffset, static_cast<uint32_t>(original_));
    QvByteOrder::StoreU32LE(bytes + kPbnOffset, static_cast<uint32_t>(pbn_));
    QvByteOrder::StoreU32LE(bytes + kPremiumOffset, static_cast<uint32_t>(premium_));
    return 0;
  } catch (eQvException) {
    pbn_ = premium_ = original_ = 0;
    return QvAssetContainer::kNoMemory;
  }
}

// Leaves payload_ as it was, so on an object already used it may belong to another preset than the
// fields do.
int32_t TradewellPreset::ReadInfo(const uint8_t* data, uint64_t size) {
  pbn_ = premium_ = original_ = 0;
  if (data == nullptr || size == 0) return kNoData;
  try {
    uint32_t version = 0;
    QvVariant meta;
    const int32_t result = QvAssetContainer::ReadHeader(data, size, schema_, version, meta);
    if (result < 0) return result;
    if (schema_.Find(QvString(kSchemaFamily)) < 0 || version != static_cast<uint32_t>(version_)) {
      return kNotAMarketPreset;
    }
    return TakeFields(meta);
  } catch (eQvException) {
    pbn_ = premium_ = original_ = 0;
    return QvAssetContainer::kNoMemory;
  }
}
