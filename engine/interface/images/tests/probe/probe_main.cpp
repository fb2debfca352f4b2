// The image probe: writes the example preset's image for the python decoder.
//
// preset OUT: the 18,332 bytes of the example preset (example_preset.h).
#include <cstdio>
#include <vector>

#include "engine/interface/images/tests/example_preset.h"
#include "tools/probe/probe_main.h"

namespace {

int preset(int argc, char** argv) {
  if (argc != 2) return 2;
  const TorsaCore_Image_Preset p = examplePreset();
  std::vector<uint8_t> bytes(IMAGE_PRESET_BYTES);
  if (image_writePreset(&p, bytes.data(), IMAGE_PRESET_BYTES) != TORSACORE_OK) return 1;
  FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr) return 1;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok ? 0 : 1;
}

const IwProbeCommand kCommands[] = {
    {"preset", "preset OUT: the example preset's image", preset},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("torsacore_images_probe", kCommands, argc, argv); }
