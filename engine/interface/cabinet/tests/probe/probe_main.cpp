// The cabinet probe: lets checks in other languages drive the package walk
// and the cabinet interpolation.
//
// keys: prints the 12 cabinet keys, one a line, by cabinet index.
// interpolate PACKAGE CASES OUT: parses PACKAGE (it must load whole), then for
// each case of CASES (float32 quintuples: distance, position, angle, model
// id, microphone) appends the 2048 interpolated samples to OUT; a case that
// fails appends 2048 NaNs.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/interface/cabinet/cab_package.h"
#include "tools/probe/float_files.h"
#include "tools/probe/probe_main.h"

namespace {

int keys(int argc, char**) {
  if (argc != 1) return 2;
  for (const char* key : cabpkg_cabKeys) std::printf("%s\n", key);
  return 0;
}

int interpolate(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: interpolate PACKAGE CASES OUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<uint8_t> pkg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> cases;
  if (!in.good() && !in.eof()) return 1;
  if (!iw_readFloats(argv[2], &cases) || cases.size() % 5 != 0) return 1;
  const TorsaCore_Result parsed = cabpkg_parse(pkg.data(), static_cast<int32_t>(pkg.size()));
  if (parsed != TORSACORE_OK) {
    std::fprintf(stderr, "interpolate: the package walk gives %d\n", parsed);
    for (int32_t cab = 0; cab < CABPKG_CABINETS; ++cab) cabpkg_free(cab);
    return 1;
  }
  std::vector<float> out;
  std::vector<float> response(CABPKG_TAPS);
  for (size_t c = 0; c < cases.size(); c += 5) {
    const TorsaCore_Result r = cabpkg_interpolate(cases[c], cases[c + 1], cases[c + 2], static_cast<int32_t>(cases[c + 3]),
                                                  static_cast<int32_t>(cases[c + 4]), response.data());
    if (r != TORSACORE_OK) response.assign(CABPKG_TAPS, std::nanf(""));
    out.insert(out.end(), response.begin(), response.end());
  }
  for (int32_t cab = 0; cab < CABPKG_CABINETS; ++cab) cabpkg_free(cab);
  return iw_writeFloats(argv[3], out) ? 0 : 1;
}

const IwProbeCommand kCommands[] = {
    {"keys", "keys: the 12 cabinet keys, one a line", keys},
    {"interpolate", "interpolate PACKAGE CASES OUT: interpolated responses of each case", interpolate},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("torsacore_cabinet_probe", kCommands, argc, argv); }
