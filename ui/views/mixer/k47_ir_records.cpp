/*
 * Fetches both channels' slots from the editor in one call and decodes them from raw bytes at the
 * preset image's offsets; a request for one channel reads both and copies one.
 */
#include "ui/views/mixer/k47_ir_records.h"

#include <cstring>
#include <string>

#include "plugin/core/presets/preset_image_layout.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "plugin/vst3/shell/le_fields.h"
#include "plugin/vst3/shell/preset_records.h"

namespace {

void Decode(const uint8_t* slot, K47IrRecord* record) {
  namespace layout = QvPresetImageLayout;
  record->pbn = QvLe::GetU32(slot + layout::kIrPbnAt);
  record->premium = QvLe::GetU32(slot + layout::kIrPremiumAt);
  const char* path = reinterpret_cast<const char*>(slot + layout::kIrPathAt);
  // The path may fill its field with no NUL at the end, so strnlen keeps the read within
  // kIrPathBytes.
  record->path = QvString(std::string(path, strnlen(path, layout::kIrPathBytes)).c_str());
  record->result = QvLe::GetI32(slot + layout::kIrResultAt);
}

}  // namespace

bool K47ReadIrRecords(QvVarnholtPluginEditor* editor, K47IrRecord records[2]) {
  if (!editor) return false;
  QvIRInfo info{};
  // Decoding starts only after this succeeds, which leaves the caller's records untouched on
  // failure.
  if (editor->GetIRInfo(&info) < 0) return false;
  Decode(info.slots[0], &records[0]);
  Decode(info.slots[1], &records[1]);
  return true;
}

bool K47ReadIrRecord(QvVarnholtPluginEditor* editor, int32_t channel, K47IrRecord* record) {
  K47IrRecord records[2];
  if (!K47ReadIrRecords(editor, records)) return false;
  *record = records[channel == 1 ? 1 : 0];
  return true;
}
