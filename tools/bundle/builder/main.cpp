// iw_bundle_builder --models DIR OUTDIR [--circuits FILE]: compiles the
// frame and the model descriptions of DIR into OUTDIR: the three resource
// files (image_pack.bin, model_database.bin, entry_index.bin), Resources.bin
// that holds all three, the plug-in core's model_tables.cpp and the editor's
// models.json. A fault in any description stops it with the file, the key
// and the reason, before anything is written.
//
// iw_bundle_builder DESCRIPTION OUTDIR: compiles one JSON bundle description
// into the three resource files.
//
// iw_bundle_builder --cabinets OUTFILE [KEY...]: writes a cabinet package of
// synthetic responses for the cabinets named (all 12 when none is named).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/interface/cabinet/cab_package.h"
#include "tools/bundle/bundle.h"
#include "tools/bundle/cabinet_package.h"
#include "tools/bundle/model_compiler.h"
#include "tools/bundle/resource_container.h"

namespace {

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "iw_bundle_builder: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  return writeFile(path, std::string(bytes.begin(), bytes.end()));
}

bool writeBundle(const std::string& dir, const iw::bundle::Files& files) {
  return writeFile(dir + "/image_pack.bin", files.imagePack) &&
         writeFile(dir + "/model_database.bin", files.modelDatabase) &&
         writeFile(dir + "/entry_index.bin", files.entryIndex);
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

int compileModels(int argc, char** argv) {
  iw::models::CompileOptions options;
  std::vector<std::string> positional;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--circuits" && i + 1 < argc) {
      options.circuits = argv[++i];
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) {
    std::fprintf(stderr, "usage: iw_bundle_builder --models DIR OUTDIR [--circuits FILE]\n");
    return 2;
  }
  iw::models::Compiled compiled;
  iw::bundle::Files files;
  std::string error;
  if (!iw::models::buildModels(positional[0], options, compiled, files, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::string& out = positional[1];
  const bool ok = writeBundle(out, files) && writeFile(out + "/Resources.bin", iw::bundle::writeContainer(files)) &&
                  writeFile(out + "/model_tables.cpp", iw::models::tablesSource(compiled.tables)) &&
                  writeFile(out + "/models.json", compiled.modelsJson);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--cabinets") return writeCabinets(argc, argv);
  if (argc >= 2 && std::string(argv[1]) == "--models") return compileModels(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: iw_bundle_builder --models DIR OUTDIR [--circuits FILE]\n"
                         "       iw_bundle_builder DESCRIPTION.json OUTDIR\n"
                         "       iw_bundle_builder --cabinets OUTFILE [KEY...]\n");
    return 2;
  }
  std::string json;
  if (!iw::models::readText(argv[1], json)) {
    std::fprintf(stderr, "iw_bundle_builder: cannot read %s\n", argv[1]);
    return 1;
  }
  iw::bundle::Description description;
  std::string error;
  iw::bundle::Files files;
  if (!iw::bundle::parseDescription(json, description, error) ||
      !iw::bundle::build(description, iw::models::registryBlockSizes, files, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return writeBundle(argv[2], files) ? 0 : 1;
}
