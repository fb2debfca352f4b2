// The control rows and skin-entry data of a variant's editor, as the build
// generates them (ui_tables_<variant>.cpp, made by iw_skin_tables from the
// model panels): per pedal slot, post-effect slot and amp row the panel file
// to load, the placeholder it replaces and the rows binding its controls,
// counts beside pointers (no terminator).
#pragma once

#include <cstddef>
#include <cstdint>

// One skin control bound to one engine parameter: seven words.
struct K47ControlRow {
  uint32_t paramId;
  uint32_t controlId;       // widget id of the control
  uint32_t valueFieldId;    // 'xxxx': none
  uint32_t flags;           // 0x1 hover field, 0x2 no mouse, 0x4 in the parent, 0x8 keeps its width
  uint32_t secondWidgetId;  // 0: none
  uint32_t displayType;     // 0 to 32
  uint32_t learnSlotId;     // 'ML01'..'ML25', 'MLXX' not learnable
};

struct K47SkinEntryData {
  uint32_t selector;  // pedal and post: the refresh base (all bits set: none); amp: the amp-model value
  uint32_t second;    // amp: the panel's refresh base; else 0
  const char* skinFile;
  uint32_t placeholder;
  uint32_t rowCount;
  const K47ControlRow* rows;
};

struct K47VariantTableData {
  const K47SkinEntryData* pedals;
  size_t pedalCount;
  const K47SkinEntryData* posts;
  size_t postCount;
  const K47SkinEntryData* amps;
  size_t ampCount;
};

// The linked variant's tables.
extern const K47VariantTableData kK47VariantTables;
