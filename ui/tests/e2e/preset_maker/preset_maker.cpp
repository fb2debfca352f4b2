// The walkthrough's presets, written by the processor itself as a user's
// "save preset" writes them, so the browser lists files of the real format.
//
// save ROOT OUT NAME CATEGORY [ID=KIND:VALUE ...]: a started processor of the
//   linked variant, under the install root ROOT, takes each value (ID in
//   hex, KIND b, i or f) and saves its current slot to OUT named NAME;
//   prints the results as one JSON line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plugin/core/params/param_values.h"
#include "plugin/core/processor/plugin_processor.h"
#include "tools/probe/probe_main.h"

namespace {

bool ParseValue(const char* arg, uint32_t* id, TorsaCore_Param_Value* value) {
  char* end = nullptr;
  *id = static_cast<uint32_t>(std::strtoul(arg, &end, 16));
  if (end == arg || end[0] != '=' || end[1] == '\0' || end[2] != ':') return false;
  const char kind = end[1];
  const char* text = end + 3;
  if (kind == 'b') {
    *value = QvBoolValue(std::strcmp(text, "0") != 0);
  } else if (kind == 'i') {
    *value = QvIntValue(static_cast<int32_t>(std::strtol(text, nullptr, 10)));
  } else if (kind == 'f') {
    *value = QvFloatValue(std::strtof(text, nullptr));
  } else {
    return false;
  }
  return true;
}

int Save(int argc, char** argv) {
  if (argc < 5) return 2;
  if (::setenv("IRONWAKE_INSTALL_ROOT", argv[1], 1) != 0) return 1;
  QvPluginProcessor2::InitLibrary(1);
  int32_t start = 0, set = 0, save = 0;
  {
    QvPluginProcessor2 processor(0, nullptr, 2, 2);
    start = processor.Start();
    processor.Lock();
    for (int k = 5; k < argc && set >= 0; ++k) {
      uint32_t id = 0;
      TorsaCore_Param_Value value{};
      if (!ParseValue(argv[k], &id, &value)) {
        processor.Unlock();
        return 2;
      }
      set = processor.SetParameter(id, &value, 0);
    }
    save = processor.SavePresetFile(argv[2], argv[3], static_cast<uint8_t>(std::atoi(argv[4])));
    processor.Unlock();
    processor.Stop();
  }
  QvPluginProcessor2::ExitLibrary();
  std::printf("{\"start\": %d, \"set\": %d, \"save\": %d}\n", start, set, save);
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"save", "ROOT OUT NAME CATEGORY [ID=KIND:VALUE ...]: a processor's current slot saved as a preset file",
     Save},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("preset_maker", kCommands, argc, argv);
}
