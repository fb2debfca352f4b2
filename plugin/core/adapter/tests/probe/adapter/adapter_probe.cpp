// The adapter probe: lets python checks drive an engine adapter on the real
// engine, over an install root they lay out.
//
// cupboard OUT: writes a cabinet package of one cabinet to OUT.
// loadirfile ROOT FILE SLOT: starts a Vorn adapter under the install root
//   ROOT, loads FILE into IR slot SLOT and prints one JSON line with the
//   start's handle, the load's result and the response's "uuid".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/interface/cabinet/cab_package.h"
#include "plugin/core/adapter/k47_core_adapter.h"
#include "tools/bundle/cabinet_package.h"
#include "tools/probe/probe_main.h"

namespace {

// LoadIRFile needs no parameter knowledge.
class NoMapping : public IQvParameterMapping {
 public:
  int32_t ParamPosition(uint32_t) const override { return -1; }
  bool IsEnableId(uint32_t) const override { return false; }
  void MixerSoloRule(const QvParamRefDictionary&, uint32_t, const TorsaCore_Param_Value&,
                     bool mutes[3]) const override {
    mutes[0] = mutes[1] = mutes[2] = false;
  }
  uint32_t GroupExpansion(bool, bool, const QvParamRefDictionary&, QvParamPair*) const override { return 0; }
  int64_t OverrideId(uint32_t) const override { return -1; }
  int32_t FixedPositionModel(uint32_t) const override { return -1; }
  int32_t AmpModel(const QvParamRefDictionary&) const override { return -1; }
  void ChannelModels(const QvParamRefDictionary&, int32_t& a, int32_t& b) const override { a = b = -1; }
  int32_t RoomModel(const QvParamRefDictionary&) const override { return -1; }
  bool FindParamDescriptor(uint32_t, bool, int32_t, int32_t, TorsaCore_Param_Value*, const TorsaCore_Param_Value*,
                           QvEngineParamDescriptor&) const override {
    return false;
  }
  bool BuildEnginePreset(const QvParamRefDictionary&, bool, bool, bool,
                         TorsaCore_Preset_Image&) const override {
    return false;
  }
};

int WriteCupboard(int argc, char** argv) {
  if (argc != 2) return 2;
  std::string error;
  const std::vector<uint8_t> bytes =
      iw::bundle::writeCabinetPackage({{cabpkg_cabKeys[0], iw::bundle::syntheticCabinetGrid(0)}}, error);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!error.empty() || out == nullptr) return 1;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && ok ? 0 : 1;
}

int LoadIrFile(int argc, char** argv) {
  if (argc != 4) return 2;
  if (::setenv("IRONWAKE_INSTALL_ROOT", argv[1], 1) != 0) return 1;
  const int32_t init = K47CoreAdapter::InitEngineLibrary("Vorn");
  NoMapping mapping;
  int32_t result = 0;
  std::string uuid;
  int32_t handle = -1;
  {
    K47CoreAdapter adapter("Vorn", &mapping);
    adapter.Start();
    handle = adapter.GetHandle();
    QvVariant info;
    result = adapter.LoadIRFile(static_cast<uint8_t>(std::atoi(argv[3])), QvString(argv[2]), info);
    uuid = info.MemberConst("uuid").GetString().CStr();
    adapter.Stop();
  }
  K47CoreAdapter::ExitEngineLibrary();
  std::printf("{\"init\": %d, \"handle\": %d, \"result\": %d, \"uuid\": \"%s\"}\n", init, handle, result, uuid.c_str());
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"cupboard", "OUT: a cabinet package of one cabinet", WriteCupboard},
    {"loadirfile", "ROOT FILE SLOT: an adapter under ROOT loads FILE; JSON of handle, result and uuid", LoadIrFile},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("iw_adapter_probe", kCommands, argc, argv); }
