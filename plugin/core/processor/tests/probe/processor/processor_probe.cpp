// The processor probe: lets python checks drive a plug-in processor on the
// real engine, over an install root and a user's folders they lay out.
//
// loaduserir ROOT CHANNEL RELPATH: starts a Vorn processor under the
//   install root ROOT (the preferences and documents follow the
//   environment), switches the channel to the user's impulse responses,
//   loads RELPATH from the user IR folder and prints one JSON line with the
//   start's result, the folder, the load's result and the channel's IR
//   record as GetIRInfo gives it.
// state ROOT STATE PRESET: a started Vorn processor sets the output level
//   (0x201) to -6 dB on slot A, switches to B, saves B as the preset file
//   PRESET named "Probe", category 3, and writes its host state to STATE;
//   prints the results as JSON.
// loadpreset ROOT PRESET: a started Vorn processor loads PRESET and prints
//   the result and the current preset's store fields, name and output level.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plugin/core/base/byte_order.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/processor/plugin_processor.h"
#include "tools/probe/probe_main.h"

namespace {

std::string Field(const uint8_t* record, uint32_t at, uint32_t bytes) {
  const char* text = reinterpret_cast<const char*>(record + at);
  return std::string(text, strnlen(text, bytes));
}

// The text as a JSON string of printable ASCII (the checks use no other).
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += (c >= 0x20 && c < 0x7f) ? c : '?';
  }
  return out + "\"";
}

int LoadUserIr(int argc, char** argv) {
  if (argc != 4) return 2;
  if (::setenv("IRONWAKE_INSTALL_ROOT", argv[1], 1) != 0) return 1;
  const uint32_t channel = static_cast<uint32_t>(std::atoi(argv[2]));
  QvPluginProcessor2::InitLibrary(1);
  int32_t start = 0;
  int32_t result = 0;
  std::string folder;
  uint8_t info[QvPluginProcessor2::kIRInfoBytes] = {};
  {
    QvPluginProcessor2 processor(0, nullptr, 2, 2);
    start = processor.Start();
    processor.Lock();
    const TorsaCore_Param_Value on = QvBoolValue(true);
    processor.SetParameter(channel == 0 ? 0x400 : 0x500, &on, 4);
    const QvString userFolder(processor.GetUserIRFolder());
    folder = userFolder.CStr();
    result = processor.LoadUserIR(channel, userFolder, QvString(argv[3]), false);
    processor.GetIRInfo(info);
    processor.Unlock();
    processor.Stop();
  }
  QvPluginProcessor2::ExitLibrary();
  const uint8_t* record = info + (channel == 1 ? QvPresetImageLayout::kIrRecordBytes : 0);
  const int32_t loadResult =
      static_cast<int32_t>(QvByteOrder::LoadU32LE(record + QvPresetImageLayout::kIrResultAt));
  std::printf(
      "{\"start\": %d, \"folder\": %s, \"result\": %d, \"uuid\": %s, \"path\": %s, \"load\": %d}\n", start,
      Quoted(folder).c_str(), result,
      Quoted(Field(record, QvPresetImageLayout::kIrUuidAt, QvPresetImageLayout::kIrUuidBytes)).c_str(),
      Quoted(Field(record, QvPresetImageLayout::kIrPathAt, QvPresetImageLayout::kIrPathBytes)).c_str(),
      loadResult);
  return 0;
}

int State(int argc, char** argv) {
  if (argc != 4) return 2;
  if (::setenv("IRONWAKE_INSTALL_ROOT", argv[1], 1) != 0) return 1;
  QvPluginProcessor2::InitLibrary(1);
  int32_t start = 0, set = 0, state = 0, save = 0, written = 0;
  {
    QvPluginProcessor2 processor(0, nullptr, 2, 2);
    start = processor.Start();
    processor.Lock();
    const TorsaCore_Param_Value level = QvFloatValue(-6.0f);
    set = processor.SetParameter(0x201, &level, 0);
    const TorsaCore_Param_Value b = QvIntValue(1);
    set = set < 0 ? set : processor.SetParameter(kQvIdAbSelection, &b, 0);
    save = processor.SavePresetFile(argv[3], "Probe", 3);
    QvBuffer out;
    state = processor.GetState(out);
    processor.Unlock();
    processor.Stop();
    FILE* f = std::fopen(argv[2], "wb");
    written = f != nullptr && std::fwrite(out.GetBlock(), 1, out.GetLength(), f) == out.GetLength();
    if (f != nullptr) std::fclose(f);
  }
  QvPluginProcessor2::ExitLibrary();
  std::printf("{\"start\": %d, \"set\": %d, \"state\": %d, \"save\": %d, \"written\": %d}\n", start, set,
              state, save, written);
  return 0;
}

int LoadPreset(int argc, char** argv) {
  if (argc != 3) return 2;
  if (::setenv("IRONWAKE_INSTALL_ROOT", argv[1], 1) != 0) return 1;
  QvPluginProcessor2::InitLibrary(1);
  int32_t start = 0, result = 0;
  QvPresetImage image{};
  TorsaCore_Param_Value level{};
  {
    QvPluginProcessor2 processor(0, nullptr, 2, 2);
    start = processor.Start();
    processor.Lock();
    result = processor.LoadPresetFile(argv[2]);
    processor.GetParameter(0x201, &level);
    image = processor.GetPreset(processor.GetCurrentSlot());
    processor.Unlock();
    processor.Stop();
  }
  QvPluginProcessor2::ExitLibrary();
  std::printf(
      "{\"start\": %d, \"result\": %d, \"pbn\": %u, \"premium\": %u, \"original\": %u, \"name\": %s, "
      "\"level\": %.3f}\n",
      start, result, image.pbn, image.premium, image.original, Quoted(image.name).c_str(),
      static_cast<double>(level.value.f));
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"loaduserir",
     "ROOT CHANNEL RELPATH: a processor under ROOT loads RELPATH; JSON of the load and the record",
     LoadUserIr},
    {"state", "ROOT STATE PRESET: a processor's host state and a saved preset file", State},
    {"loadpreset", "ROOT PRESET: a processor loads a preset file; JSON of the result and the preset",
     LoadPreset},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("iw_processor_probe", kCommands, argc, argv);
}
