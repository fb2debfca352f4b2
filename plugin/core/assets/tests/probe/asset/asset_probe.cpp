// The asset probe: lets python checks read and write asset containers and
// market presets through our code, next to json, base64, zlib and hashlib.
//
// read IN PAYLOAD META: reads the container IN, writes its payload to
//   PAYLOAD and its meta as JSON to META ("null" when it has none), prints
//   one JSON line with the result, schema and version.
// write SCHEMA VERSION META PAYLOAD OUT compress|plain: META a JSON file, or
//   "-" for none.
// market-load IN IMAGE, market-info IN: a market preset's result, schema and
//   store fields as one JSON line; market-load writes its image to IMAGE.
// market-save IMAGE OUT: the image as a market preset; prints the result.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/qv_file.h"
#include "foundation/qv_json.h"
#include "plugin/core/assets/asset_container.h"
#include "plugin/core/assets/tradewell_preset.h"
#include "tools/probe/probe_main.h"

namespace {

std::string Quoted(const char* text) {
  std::string out = "\"";
  for (const char* c = text; *c != 0; ++c) {
    if (*c == '"' || *c == '\\') out += '\\';
    out += *c;
  }
  return out + "\"";
}

bool Load(const char* path, QvBuffer& bytes) {
  QvFile file{QvString(path)};
  if (file.ReadAll(bytes) == kQvFileSuccess) return true;
  std::fprintf(stderr, "cannot read %s\n", path);
  return false;
}

bool Save(const char* path, QvBuffer& bytes) {
  QvFile file{QvString(path)};
  return file.WriteAll(bytes) == kQvFileSuccess;
}

int read(int argc, char** argv) {
  if (argc != 4) return 2;
  QvBuffer text;
  if (!Load(argv[1], text)) return 1;
  QvString schema;
  uint32_t version = 0;
  QvBuffer payload;
  QvVariant meta;
  const int32_t result = QvAssetContainer::Read(text.GetBlock(), text.GetLength(), schema, version, payload, meta);
  QvBuffer metaText;
  if (meta.GetType() == kQvVariantEmpty) {
    metaText.Append("null", 4);
  } else if (!QvJson::WriteStyled(meta, metaText)) {
    return 1;
  }
  if (!Save(argv[2], payload) || !Save(argv[3], metaText)) return 1;
  std::printf("{\"result\": %d, \"schema\": %s, \"version\": %u}\n", result, Quoted(schema.CStr()).c_str(), version);
  return 0;
}

int write(int argc, char** argv) {
  if (argc != 7) return 2;
  QvVariant meta;
  if (std::strcmp(argv[3], "-") != 0) {
    QvBuffer metaText;
    if (!Load(argv[3], metaText) || !QvJson::Parse(metaText, meta)) return 1;
  }
  QvBuffer payload;
  QvBuffer out;
  if (!Load(argv[4], payload)) return 1;
  const int32_t result = QvAssetContainer::Write(QvString(argv[1]), static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)),
                                                 meta, payload, std::strcmp(argv[6], "compress") == 0, out);
  if (result != 0) {
    std::fprintf(stderr, "write: %d\n", result);
    return 1;
  }
  return Save(argv[5], out) ? 0 : 1;
}

void PrintMarket(int32_t result, const TradewellPreset& preset) {
  std::printf("{\"result\": %d, \"schema\": %s, \"premium\": %d, \"pbn\": %d, \"original\": %d}\n", result,
              Quoted(preset.GetSchema().CStr()).c_str(), preset.GetPremium(), preset.GetPbn(), preset.GetOriginal());
}

int marketLoad(int argc, char** argv) {
  if (argc != 3) return 2;
  QvBuffer text;
  if (!Load(argv[1], text)) return 1;
  TradewellPreset preset;
  const int32_t result = preset.Load(text.GetBlock(), text.GetLength());
  QvBuffer image(preset.GetPayload());
  if (!Save(argv[2], image)) return 1;
  PrintMarket(result, preset);
  return 0;
}

int marketInfo(int argc, char** argv) {
  if (argc != 2) return 2;
  QvBuffer text;
  if (!Load(argv[1], text)) return 1;
  TradewellPreset preset;
  PrintMarket(preset.ReadInfo(text.GetBlock(), text.GetLength()), preset);
  return 0;
}

int marketSave(int argc, char** argv) {
  if (argc != 3) return 2;
  QvBuffer image;
  if (!Load(argv[1], image)) return 1;
  TradewellPreset preset(image);
  QvBuffer out;
  const int32_t result = preset.Save(out);
  if (result == 0 && !Save(argv[2], out)) return 1;
  std::printf("{\"result\": %d}\n", result);
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"read", "read IN PAYLOAD META: a container's payload and meta; result, schema, version as JSON", read},
    {"write", "write SCHEMA VERSION META PAYLOAD OUT compress|plain: a container (META a JSON file or -)", write},
    {"market-load", "market-load IN IMAGE: a market preset's image; result and store fields as JSON", marketLoad},
    {"market-info", "market-info IN: a market preset's header; result and store fields as JSON", marketInfo},
    {"market-save", "market-save IMAGE OUT: an image as a market preset; the result as JSON", marketSave},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("iw_asset_probe", kCommands, argc, argv); }
