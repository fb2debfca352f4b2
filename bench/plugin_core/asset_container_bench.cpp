#include <benchmark/benchmark.h>

#include "plugin/core/assets/asset_container.h"
#include "plugin/core/base/byte_order.h"

// A preset image of 11,530 bytes wrapped in a compressed container and read
// back, as saving and loading a market preset does. The image is laid out as
// a real one: its header and name, 142 value entries (parameter id, float
// kind, value) and two IR records with nothing loaded.
static void AssetContainerPresetWriteRead(benchmark::State& state) {
  QvBuffer image;
  image.SetLength(11530);
  uint8_t* bytes = image.GetData();
  QvByteOrder::StoreU32LE(bytes, 11530);
  QvByteOrder::StoreU32LE(bytes + 4, 1);
  bytes[8] = 3;
  QvByteOrder::StoreU32LE(bytes + 9, 64000);
  QvByteOrder::StoreU32LE(bytes + 13, 1);
  QvByteOrder::StoreU32LE(bytes + 17, 1);
  const char name[] = "Bench preset";
  for (size_t i = 0; i < sizeof name; ++i) bytes[22 + i] = static_cast<uint8_t>(name[i]);
  QvByteOrder::StoreU32LE(bytes + 150, 142);
  uint32_t seed = 11;
  for (uint32_t k = 0; k < 142; ++k) {
    uint8_t* entry = bytes + 154 + 12 * k;
    seed = seed * 1664525u + 1013904223u;
    QvByteOrder::StoreU32LE(entry, 0x2000 + (k / 16) * 0x100 + k % 16);
    QvByteOrder::StoreU32LE(entry + 4, 3);
    QvByteOrder::StoreU32LE(entry + 8, 0x3F000000u | (seed >> 9));
  }
  QvByteOrder::StoreU32LE(bytes + 3226 + 4148, 1);
  QvByteOrder::StoreU32LE(bytes + 7378 + 4148, 1);
  QvVariant meta;
  meta.MakeDictionary();
  meta.Member("pbn") = QvVariant(int32_t{64000});
  meta.Member("premium") = QvVariant(1u);
  meta.Member("original") = QvVariant(1u);
  const QvString schema("Ironwake:Vorn");
  for (auto _ : state) {
    QvBuffer text;
    QvString schemaRead;
    uint32_t version = 0;
    QvBuffer payload;
    QvVariant metaRead;
    if (QvAssetContainer::Write(schema, 1, meta, image, true, text) != 0 ||
        QvAssetContainer::Read(text.GetBlock(), text.GetLength(), schemaRead, version, payload, metaRead) != 0) {
      state.SkipWithError("container failed");
      break;
    }
    benchmark::DoNotOptimize(payload.GetBlock());
  }
}
BENCHMARK(AssetContainerPresetWriteRead)->Unit(benchmark::kMicrosecond);
