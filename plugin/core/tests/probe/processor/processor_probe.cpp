// The processor probe: lets python checks drive a plug-in processor on the
// real engine, over an install root and a user's folders they lay out.
//
// loaduserir ROOT CHANNEL RELPATH: starts a Vorn processor under the
//   install root ROOT (the preferences and documents follow the
//   environment), switches the channel to the user's impulse responses,
//   loads RELPATH from the user IR folder and prints one JSON line with the
//   start's result, the folder, the load's result and the channel's IR
//   record as GetIRInfo gives it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plugin/core/byte_order.h"
#include "plugin/core/param_values.h"
#include "plugin/core/plugin_processor.h"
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

const IwProbeCommand kCommands[] = {
    {"loaduserir",
     "ROOT CHANNEL RELPATH: a processor under ROOT loads RELPATH; JSON of the load and the record",
     LoadUserIr},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("iw_processor_probe", kCommands, argc, argv);
}
