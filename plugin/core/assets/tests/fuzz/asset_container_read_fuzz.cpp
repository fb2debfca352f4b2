// libFuzzer harness: arbitrary bytes as an asset container, through both
// container readers and the market-preset readers; what reads must write
// out again (compressed and not) and read back the same.
#include <cstdlib>
#include <cstring>

#include "plugin/core/assets/asset_container.h"
#include "plugin/core/assets/tradewell_preset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QvString schema;
  uint32_t version = 0;
  QvVariant meta;
  const int32_t header = QvAssetContainer::ReadHeader(data, size, schema, version, meta);

  QvBuffer payload;
  const int32_t result = QvAssetContainer::Read(data, size, schema, version, payload, meta);
  // The whole container cannot read where its header does not.
  if (header != 0 && result == 0) std::abort();
  if (result == 0) {
    for (const bool compress : {false, true}) {
      QvBuffer text;
      if (QvAssetContainer::Write(schema, version, meta, payload, compress, text) != 0) std::abort();
      QvString schemaBack;
      uint32_t versionBack = 0;
      QvBuffer payloadBack;
      QvVariant metaBack;
      if (QvAssetContainer::Read(text.GetBlock(), text.GetLength(), schemaBack, versionBack, payloadBack, metaBack) !=
              0 ||
          !schemaBack.Equals(schema) || versionBack != version || payloadBack.GetLength() != payload.GetLength() ||
          (payload.GetLength() != 0 &&
           std::memcmp(payloadBack.GetBlock(), payload.GetBlock(), payload.GetLength()) != 0)) {
        std::abort();
      }
    }
  }

  TradewellPreset info;
  info.ReadInfo(data, size);
  TradewellPreset preset;
  if (preset.Load(data, size) == 0) {
    QvBuffer saved;
    if (preset.GetPremium() == 1 && preset.Save(saved) != 0) std::abort();
  }
  return 0;
}
