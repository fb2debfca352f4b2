// The install root and the engine the benchmarks on the real engine share:
// the staged Resources.bin and a package of one cabinet in a temporary
// install root, made once for the program; both go at its end.
#pragma once

#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/interface/cabinet/cab_package.h"
#include "foundation/tests/temp_folder.h"
#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/testing/bundle_writer.h"
#include "tools/bundle/cabinet_package.h"

struct EngineWorld {
  EngineWorld() {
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
  ~EngineWorld() { K47CoreAdapter::ExitEngineLibrary(); }
  TempFolder root;
  bool up = false;
};

inline bool StartEngineWorld() {
  static EngineWorld world;
  return world.up;
}
