// iw_bundle_builder DESCRIPTION OUTDIR: compiles a JSON bundle description
// into OUTDIR/image_pack.bin, OUTDIR/model_database.bin and
// OUTDIR/entry_index.bin. Graph sizes come from the engine's block registry.
//
// iw_bundle_builder --cabinets OUTFILE [KEY...]: writes a cabinet package of
// synthetic responses for the cabinets named (all 12 when none is named).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/blocks/registry.h"
#include "engine/interface/cabinet/cab_package.h"
#include "tools/bundle/bundle.h"
#include "tools/bundle/cabinet_package.h"

namespace {

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "iw_bundle_builder: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

int writeCabinets(int argc, char** argv) {
  std::vector<int32_t> cabinets;
  for (int i = 3; i < argc; ++i) {
    const int32_t cab = cabpkg_cabIndexForKey(argv[i]);
    if (cab == CABPKG_NO_CABINET) {
      std::fprintf(stderr, "iw_bundle_builder: %s is not a cabinet key\n", argv[i]);
      return 1;
    }
    cabinets.push_back(cab);
  }
  if (cabinets.empty()) {
    for (int32_t cab = 0; cab < CABPKG_CABINETS; ++cab) cabinets.push_back(cab);
  }
  std::vector<iw::bundle::CabinetEntry> entries;
  for (int32_t cab : cabinets) entries.push_back({cabpkg_cabKeys[cab], iw::bundle::syntheticCabinetGrid(cab)});
  std::string error;
  const std::vector<uint8_t> package = iw::bundle::writeCabinetPackage(entries, error);
  if (package.empty()) {
    std::fprintf(stderr, "iw_bundle_builder: %s\n", error.c_str());
    return 1;
  }
  return writeFile(argv[2], package) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--cabinets") return writeCabinets(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: iw_bundle_builder DESCRIPTION.json OUTDIR\n"
                         "       iw_bundle_builder --cabinets OUTFILE [KEY...]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "iw_bundle_builder: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  iw::bundle::Description description;
  std::string error;
  if (!iw::bundle::parseDescription(json, description, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  TorsaCore_Block_Registry registry{};
  if (spb_buildRegistry(&registry) != TORSACORE_OK) {
    std::fprintf(stderr, "iw_bundle_builder: the block registry cannot be built\n");
    return 1;
  }
  auto sizes = [&registry](uint32_t type, std::array<uint64_t, 3>& out) {
    const TorsaCore_Block_Desc* d = spb_findBlock(&registry, static_cast<int32_t>(type));
    if (d == nullptr) return false;
    out = {d->coefBytes, d->stateBytes, d->largeBytes};
    return true;
  };
  iw::bundle::Files files;
  bool built = iw::bundle::build(description, sizes, files, error);
  spb_freeRegistry(&registry);
  if (!built) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::string dir = argv[2];
  bool ok = writeFile(dir + "/image_pack.bin", files.imagePack) &&
            writeFile(dir + "/model_database.bin", files.modelDatabase) &&
            writeFile(dir + "/entry_index.bin", files.entryIndex);
  return ok ? 0 : 1;
}
