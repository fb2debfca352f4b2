// The record probe: writes every reply record of the bridge from fixed
// values for a python reader to decode, and reads back records that python
// wrote, printing their fields one a line as "record.field=value" (floats in
// C's hexadecimal form, texts as they stand).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/vst3/shell/external_notifications.h"
#include "plugin/vst3/shell/host_param_info.h"
#include "plugin/vst3/shell/param_group_reply.h"
#include "plugin/vst3/shell/param_value_bytes.h"
#include "plugin/vst3/shell/preset_records.h"
#include "plugin/vst3/shell/small_replies.h"
#include "plugin/vst3/shell/status_records.h"
#include "tools/probe/probe_main.h"

namespace {

std::string PathIn(const char* folder, const char* name) {
  return std::string(folder) + "/" + name;
}

// A file that cannot be opened is reported on stderr; a short write shows only in the result.
bool WriteFile(const std::string& path, const uint8_t* bytes, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  const bool ok = std::fwrite(bytes, 1, size, file) == size;
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // too, because buffered bytes may reach the disk only then.
  return std::fclose(file) == 0 && ok;
}

// Appends to bytes without emptying it, which is why ReadRecords clears its buffer before each
// further file. Reading in chunks avoids asking for the file's size first.
bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  uint8_t chunk[4096];
  // A file of 5000 bytes comes as 4096 and then 904; the next read gives 0 and ends the loop.
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
  std::fclose(file);
  return true;
}

// Taking the array by reference lets N be deduced, so the file gets exactly the record's declared
// size and a bare pointer does not compile.
template <size_t N>
bool Write(const char* folder, const char* name, const uint8_t (&bytes)[N]) {
  return WriteFile(PathIn(folder, name), bytes, N);
}

// Cuts the text to size - 1 bytes and always ends it in NUL. The "%s" keeps a percent sign in the
// text from being read as a format.
void Text(char* field, size_t size, const char* text) {
  std::snprintf(field, size, "%s", text);
}

// The fixed values; the python check holds the same ones.
int WriteRecords(int argc, char** argv) {
  // A wrong argument count gives 2, apart from the 1 that stands for a file that could not be
  // written.
  if (argc != 2) return 2;
  const char* folder = argv[1];
  bool ok = true;

  // The braces zero every field that is not set below, so each run writes from the same values.
  // The other records start the same way.
  QvHostParamInfo info{};
  Text(info.name, sizeof info.name, "Amp - Gain");
  Text(info.unit, sizeof info.unit, "dB");
  info.lo = -12.5f;
  info.hi = 30.25f;
  // Unlike -12.5 and 30.25, 0.1 has no exact binary form, so the reader must compare with the
  // single-precision value and not with the decimal 0.1.
  info.defaultValue = 0.1f;
  info.style = 2;
  info.paramId = 0x3106;
  Text(info.options, sizeof info.options, "Off\nLow\nHigh");
  // Eight different bytes, so that a wrong byte order or a lost half shows.
  info.formatter = 0x1122334455667788ull;
  uint8_t infoBytes[kQvHostParamInfoBytes];
  QvWriteHostParamInfo(info, infoBytes);
  // The write stands to the left of && ok, so one failure does not keep the later files from being
  // written, yet it still decides the result.
  ok = Write(folder, "host_param_info.bin", infoBytes) && ok;

  QvPresetInfo preset{};
  preset.imageFields[0] = 64123;
  preset.imageFields[1] = 1;
  // A negative number shows whether the field is read as signed.
  preset.imageFields[2] = -7;
  preset.category = 9;
  Text(preset.name, sizeof preset.name, "Crunch Lead");
  Text(preset.path, sizeof preset.path, "/home/u/Presets/Crunch Lead.vorn");
  uint8_t presetBytes[kQvPresetInfoBytes];
  QvWritePresetInfo(preset, presetBytes);
  ok = Write(folder, "preset_info.bin", presetBytes) && ok;

  QvIRInfo ir{};
  for (uint32_t i = 0; i < kQvIRSlotBytes; ++i) {
    // The two slots get different steps, so swapped slots show: at i = 3 the bytes are 22 and 44.
    ir.slots[0][i] = static_cast<uint8_t>(i * 7 + 1);
    ir.slots[1][i] = static_cast<uint8_t>(i * 13 + 5);
  }
  uint8_t irBytes[kQvIRInfoBytes];
  QvWriteIRInfo(ir, irBytes);
  ok = Write(folder, "ir_info.bin", irBytes) && ok;

  QvRealTimeStatus status{};
  // The bytes fall from 255 to 116 over the 140 places, no value twice, so a shifted byte shows.
  for (uint32_t i = 0; i < kQvRealTimeStatusBytes; ++i) status.bytes[i] = static_cast<uint8_t>(255 - i);
  uint8_t statusBytes[kQvRealTimeStatusBytes];
  QvWriteRealTimeStatus(status, statusBytes);
  ok = Write(folder, "real_time_status.bin", statusBytes) && ok;

  QvPluginVersionInfo version{};
  version.moduleVersion = 0x01020361;
  version.engineResult = -3;
  Text(version.engineBuild, sizeof version.engineBuild, "build 42");
  uint8_t versionBytes[kQvPluginVersionInfoBytes];
  QvWritePluginVersionInfo(version, versionBytes);
  ok = Write(folder, "plugin_version_info.bin", versionBytes) && ok;

  // All 64 entries: ids 0x800 + i, kinds cycling bool, int, float, none.
  QvParamGroupReply group{};
  group.paramClass = 3;
  group.group = 0x800;
  group.count = 64;
  for (uint32_t i = 0; i < 64; ++i) {
    group.entries[i].paramId = static_cast<int32_t>(0x800 + i);
    switch (i % 4) {
      case 0:
        group.entries[i].value = QvParamInt(QvParamKind::kBool, 0);
        // The bool goes into its own member after QvParamInt has set the kind: 1 for i = 0, 8, 16
        // and 0 for i = 4, 12, 20.
        group.entries[i].value.value.b = static_cast<uint8_t>(i % 8 == 0);
        break;
      case 1:
        // i = 1 gives -1000 and i = 61 gives -61000, which no longer fits 16 bits.
        group.entries[i].value = QvParamInt(QvParamKind::kInt, -static_cast<int32_t>(i) * 1000);
        break;
      case 2:
        // Eighths are exact in binary: i = 2 gives 0.25 without rounding.
        group.entries[i].value = QvParamFloat(static_cast<float>(i) / 8.0f);
        break;
      default:
        // Kind none with 255 is what QvFillParamGroup writes for a parameter without a controller.
        group.entries[i].value = QvParamInt(QvParamKind::kNone, 255);
        break;
    }
  }
  uint8_t groupBytes[kQvParamGroupReplyBytes];
  QvWriteParamGroupReply(group, groupBytes);
  ok = Write(folder, "param_group_reply.bin", groupBytes) && ok;

  QvExternalNotifications notes{};
  notes.count = 5;
  // Every item has numbers of its own, so a wrong stride or field order shows: i = 3 gives 103,
  // -3, 9 and 0x7FFFFFFC.
  for (int32_t i = 0; i < 5; ++i) notes.items[i] = EXTERNAL_PLUGIN_NOTIFY{100 + i, -i, i * i, 0x7FFFFFFF - i};
  uint8_t noteBytes[kQvExternalNotificationsBytes];
  QvWriteExternalNotifications(notes, noteBytes);
  ok = Write(folder, "external_notifications.bin", noteBytes) && ok;

  uint8_t h2p[kQvHostToPluginReplyBytes];
  // The id 0x1F000 needs more than 16 bits, so a field read too narrow would lose its top.
  QvWriteHostToPluginReply(QvHostToPluginReply{0x1F000, QvParamFloat(0.75f)}, h2p);
  ok = Write(folder, "host_to_plugin.bin", h2p) && ok;
  uint8_t p2h[kQvPluginToHostReplyBytes];
  QvWritePluginToHostReply(QvPluginToHostReply{117, -3.5f}, p2h);
  ok = Write(folder, "plugin_to_host.bin", p2h) && ok;
  uint8_t hostVersion[kQvHostVersionBytes];
  // Seven characters in a field of 16 leave padding for the reader to deal with.
  QvWriteHostVersion("1.02.3a", hostVersion);
  ok = Write(folder, "host_version.bin", hostVersion) && ok;
  return ok ? 0 : 1;
}

// Prints the kind ahead of the value, so that a wrong kind shows even when the numbers agree.
void PrintValue(const char* key, const TorsaCore_Param_Value& value) {
  if (value.type == QvParamKind::kFloat) {
    // The hexadecimal form is exact, so the comparison needs no tolerance; widening the float to
    // double changes nothing.
    std::printf("%s=%d:%a\n", key, value.type, static_cast<double>(value.value.f));
  } else if (value.type == QvParamKind::kBool) {
    std::printf("%s=%d:%u\n", key, value.type, value.value.b);
  } else {
    // Kind none comes here as well as int, so the number kept beside it, such as 255, is printed
    // too.
    std::printf("%s=%d:%d\n", key, value.type, value.value.i);
  }
}

// Reads python's files and prints what our readers make of them. A reader
// that refuses its record prints "<record>=refused".
int ReadRecords(int argc, char** argv) {
  if (argc != 2) return 2;
  const char* folder = argv[1];
  std::vector<uint8_t> b;

  // A file that cannot be opened ends the run with 1, whereas a refused record is printed and the
  // run goes on.
  if (!ReadFile(PathIn(folder, "py_host_param_info.bin"), &b)) return 1;
  QvHostParamInfo info{};
  if (QvReadHostParamInfo(b.data(), static_cast<uint32_t>(b.size()), &info)) {
    std::printf("info.name=%s\ninfo.unit=%s\ninfo.lo=%a\ninfo.hi=%a\ninfo.default=%a\n", info.name, info.unit,
                static_cast<double>(info.lo), static_cast<double>(info.hi),
                static_cast<double>(info.defaultValue));
    // The cast makes the argument match %llu where uint64_t is another type of the same width.
    std::printf("info.style=%d\ninfo.id=%u\ninfo.formatter=%llu\n", info.style, info.paramId,
                static_cast<unsigned long long>(info.formatter));
    std::string options(info.options);
    for (char& c : options) {
      // A newline inside the options would break the one-field-a-line output; Off, Low and High
      // print as Off|Low|High.
      if (c == '\n') c = '|';
    }
    std::printf("info.options=%s\n", options.c_str());
  } else {
    std::printf("info=refused\n");
  }

  b.clear();
  if (!ReadFile(PathIn(folder, "py_preset_info.bin"), &b)) return 1;
  QvPresetInfo preset{};
  if (QvReadPresetInfo(b.data(), static_cast<uint32_t>(b.size()), &preset)) {
    std::printf("preset.fields=%d,%d,%d\npreset.category=%d\npreset.name=%s\npreset.path=%s\n",
                preset.imageFields[0], preset.imageFields[1], preset.imageFields[2], preset.category,
                preset.name, preset.path);
  } else {
    std::printf("preset=refused\n");
  }

  b.clear();
  if (!ReadFile(PathIn(folder, "py_param_group_reply.bin"), &b)) return 1;
  QvParamGroupReply group{};
  if (QvReadParamGroupReply(b.data(), static_cast<uint32_t>(b.size()), &group)) {
    std::printf("group.class=%d\ngroup.group=%d\ngroup.count=%u\n", group.paramClass, group.group,
                group.count);
    for (uint32_t i = 0; i < group.count; ++i) {
      char key[64];
      // The key carries both place and id, so an entry in the wrong place shows: entry 2 with id
      // 2050 prints as group.entry2.2050.
      std::snprintf(key, sizeof key, "group.entry%u.%d", i, group.entries[i].paramId);
      PrintValue(key, group.entries[i].value);
    }
  } else {
    std::printf("group=refused\n");
  }

  b.clear();
  if (!ReadFile(PathIn(folder, "py_external_notifications.bin"), &b)) return 1;
  QvExternalNotifications notes{};
  if (QvReadExternalNotifications(b.data(), static_cast<uint32_t>(b.size()), &notes)) {
    std::printf("notes.count=%u\n", notes.count);
    for (uint32_t i = 0; i < notes.count; ++i) {
      const EXTERNAL_PLUGIN_NOTIFY& n = notes.items[i];
      std::printf("notes.item%u=%d,%d,%d,%d\n", i, n.what, n.intParam1, n.intParam2, n.intParam3);
    }
  } else {
    std::printf("notes=refused\n");
  }

  b.clear();
  if (!ReadFile(PathIn(folder, "py_plugin_version_info.bin"), &b)) return 1;
  QvPluginVersionInfo version{};
  if (QvReadPluginVersionInfo(b.data(), static_cast<uint32_t>(b.size()), &version)) {
    std::printf("version.module=%u\nversion.engine=%d\nversion.build=%s\n", version.moduleVersion,
                version.engineResult, version.engineBuild);
  } else {
    std::printf("version=refused\n");
  }

  b.clear();
  if (!ReadFile(PathIn(folder, "py_host_to_plugin.bin"), &b)) return 1;
  QvHostToPluginReply h2p{};
  if (QvReadHostToPluginReply(b.data(), static_cast<uint32_t>(b.size()), &h2p)) {
    std::printf("h2p.id=%d\n", h2p.paramId);
    PrintValue("h2p.value", h2p.value);
  } else {
    std::printf("h2p=refused\n");
  }

  b.clear();
  if (!ReadFile(PathIn(folder, "py_short_group.bin"), &b)) return 1;
  // Only the verdict is printed. The group read earlier is already on the output, so its record
  // can serve again as the target.
  std::printf("short_group=%s\n",
              QvReadParamGroupReply(b.data(), static_cast<uint32_t>(b.size()), &group) ? "taken" : "refused");
  b.clear();
  if (!ReadFile(PathIn(folder, "py_overfull_notes.bin"), &b)) return 1;
  std::printf(
      "overfull_notes=%s\n",
      QvReadExternalNotifications(b.data(), static_cast<uint32_t>(b.size()), &notes) ? "taken" : "refused");
  // 0 says that every file was opened, not that every record was accepted; refusals show only in
  // the printed lines.
  return 0;
}

// Each row holds the command's word, its help line and the function to run, which checks its own
// argument count.
const IwProbeCommand kCommands[] = {
    {"write", "write FOLDER: every reply record from the fixed values, one file each", WriteRecords},
    {"read", "read FOLDER: python's py_*.bin records through our readers, one field a line", ReadRecords},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("iw_plugin_shell_record_probe", kCommands, argc, argv);
}
