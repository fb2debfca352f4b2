// The install root the adapter benchmarks share: a temporary folder standing
// in for IRONWAKE_INSTALL_ROOT, holding the Vorn data folder with the staged
// Resources.bin and a package of one cabinet, and the engine library started
// on it. Made on first use, gone at the program's end.
#pragma once

#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/interface/cabinet/cab_package.h"
#include "foundation/tests/temp_folder.h"
#include "plugin/core/k47_core_adapter.h"
#include "plugin/core/tests/bundle_writer.h"
#include "tools/bundle/cabinet_package.h"

namespace adapterbench {

struct World {
  World() {
    const std::string data = root.Path() + "/share/Vantrel/Vorn/data/";
    for (const char* f : {"share", "share/Vantrel", "share/Vantrel/Vorn", "share/Vantrel/Vorn/data"}) {
      root.MakeFolder(f);
    }
    std::string error;
    const std::vector<uint8_t> cupboard =
        iw::bundle::writeCabinetPackage({{cabpkg_cabKeys[0], iw::bundle::syntheticCabinetGrid(0)}}, error);
    up = ::setenv("IRONWAKE_INSTALL_ROOT", root.Path().c_str(), 1) == 0 &&
         bundletest::WriteFile(data + "Resources.bin", bundletest::ReadFile(IW_STAGED_RESOURCES)) &&
         bundletest::WriteFile(data + "cupboard.bin", cupboard) &&
         K47CoreAdapter::InitEngineLibrary("Vorn") >= 0;
  }
  ~World() { K47CoreAdapter::ExitEngineLibrary(); }
  TempFolder root;
  bool up = false;
};

// -> whether the install root and the engine are up.
inline bool StartWorld() {
  static World world;
  return world.up;
}

}  // namespace adapterbench
