// TradewellPreset: a market preset, that is a preset image wrapped in an
// asset container with its three store fields: the item number "pbn"
// (64000..73999), "premium" (1 for a store preset) and "original". The
// container's schema is "Ironwake:" and the variant's name; the payload is the
// whole image, compressed.
//
// Made for one save, load or header read, and dropped afterwards.
#pragma once

#include <cstdint>

#include "foundation/qv_buffer.h"
#include "foundation/qv_string.h"
#include "foundation/qv_variant.h"

class TradewellPreset {
 public:
  // Save of a preset that is no store preset.
  static constexpr int32_t kNotPremium = -3;
  // Load or ReadInfo of no data.
  static constexpr int32_t kNoData = -4;
  // Not a market preset: its schema lacks "Ironwake:", its payload is too
  // short for an image (Load), or its version differs (ReadInfo).
  static constexpr int32_t kNotAMarketPreset = -8307;
  // Load: a container version this object does not read.
  static constexpr int32_t kOtherVersion = -8308;
  // "meta" present but no object. The container readers refuse such a
  // container first (-8300), so this stays for callers that test for it.
  static constexpr int32_t kBadMeta = -8315;

  // The store fields' places in a preset image (little-endian 32-bit words,
  // unaligned), and the product byte that names the variant.
  static constexpr uint64_t kProductOffset = 8;
  static constexpr uint64_t kPbnOffset = 9;
  static constexpr uint64_t kPremiumOffset = 13;
  static constexpr uint64_t kOriginalOffset = 17;
  static constexpr uint64_t kFieldsEnd = 21;

  static constexpr const char* kSchemaFamily = "Ironwake:";

  // Takes the store fields and the schema from image, and a copy of it as the
  // payload. An image shorter than its fields gives fields of 0.
  explicit TradewellPreset(const QvBuffer& image);
  // Version 1, no schema, fields 0, no payload.
  TradewellPreset();
  virtual ~TradewellPreset() = default;
  TradewellPreset(const TradewellPreset&) = delete;
  TradewellPreset& operator=(const TradewellPreset&) = delete;

  // The container text of a store preset into out; out stays empty for any
  // other (kNotPremium).
  virtual int32_t Save(QvBuffer& out);
  // Reads a container and leaves its image in the payload with the store
  // fields written into it, as the rule for them leaves them.
  virtual int32_t Load(const uint8_t* data, uint64_t size);
  // Only the container's header: schema and store fields, no payload.
  virtual int32_t ReadInfo(const uint8_t* data, uint64_t size);

  int32_t GetVersion() const { return version_; }
  const QvString& GetSchema() const { return schema_; }
  int32_t GetPremium() const { return premium_; }
  int32_t GetOriginal() const { return original_; }
  int32_t GetPbn() const { return pbn_; }
  const QvBuffer& GetPayload() const { return payload_; }

  // "Ironwake:" and the name of the variant that product byte stands for
  // (nothing after the colon for an unknown one).
  static QvString SchemaForProduct(uint8_t product);

 private:
  // The fields from a "meta" that the container readers accepted.
  int32_t TakeFields(const QvVariant& meta);

  int32_t version_ = 1;
  QvString schema_;
  int32_t premium_ = 0;
  int32_t original_ = 0;
  int32_t pbn_ = 0;
  QvBuffer payload_;
};
