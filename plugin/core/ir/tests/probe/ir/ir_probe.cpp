// The impulse-response probe: lets python checks load IR files the way the
// engine adapter does and compare the engine form with sox.
//
// load FILE OUT.f32 [MODE]: loads FILE as a WAV image, else as an IR asset
//   container, converts it to the engine form (2048 floats at 48000 Hz,
//   written to OUT.f32) and prints one JSON line with the results, the
//   store fields and the name.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/qv_file.h"
#include "plugin/core/ir/impulse_response.h"
#include "tools/probe/float_files.h"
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

int ProbeLoad(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  const int32_t mode = argc == 4 ? static_cast<int32_t>(std::strtol(argv[3], nullptr, 10)) : 0;
  QvBuffer bytes;
  QvFile file{QvString(argv[1])};
  if (file.ReadAll(bytes) != kQvFileSuccess) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  QvImpulseResponse ir;
  const QvString name("probe.wav");
  const int32_t wav = ir.LoadWAV(bytes.GetBlock(), bytes.GetLength(), name, true);
  const int32_t load = wav == 0 ? 0 : ir.Load(bytes.GetBlock(), bytes.GetLength(), name, true);
  float* samples = nullptr;
  uint64_t count = 0;
  uint64_t channels = 0;
  const int32_t convert = load == 0 ? ir.ConvertToEngineFormat(samples, count, channels, mode) : 0;
  std::vector<float> out(samples, samples + count);
  std::free(samples);
  if (!iw_writeFloats(argv[2], out)) return 1;
  std::printf("{\"wav\": %d, \"load\": %d, \"convert\": %d, \"premium\": %u, \"original\": %u, \"pbn\": %u, "
              "\"name\": %s}\n",
              wav, load, convert, ir.GetPremium(), ir.GetOriginal(), ir.GetPbn(), Quoted(ir.GetName().CStr()).c_str());
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"load", "FILE OUT.f32 [MODE]: the engine form of an IR file or asset, with its fields as JSON", ProbeLoad},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("iw_ir_probe", kCommands, argc, argv); }
