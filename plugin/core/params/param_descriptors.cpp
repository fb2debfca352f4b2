/*
 * Finds the descriptor row for a parameter id, first in a fixed table, then in the table of the
 * model that the id's group stands for. QvFindParamDescriptor drives the other functions: it picks
 * a model, gets its table, finds the row and, where that row links to another, converts the
 * caller's value. The rows handed back are pointers into constant tables, so callers neither own
 * nor free them.
 */
#include "plugin/core/params/param_descriptors.h"

#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_models.h"

namespace {

// The type number and the union member written go together: 3 with f here, 2 with i and 1 with b
// in the two helpers below. Changing one without the other would make readers take the wrong
// member.
constexpr TorsaCore_Param_Value Float(float f) {
  TorsaCore_Param_Value v{};
  v.type = 3;
  v.value.f = f;
  return v;
}
constexpr TorsaCore_Param_Value Int(int32_t i) {
  TorsaCore_Param_Value v{};
  v.type = 2;
  v.value.i = i;
  return v;
}
constexpr TorsaCore_Param_Value Bool(bool b) {
  TorsaCore_Param_Value v{};
  v.type = 1;
  v.value.b = b ? 1 : 0;
  return v;
}

// Engine index -1 means nothing is sent, and link -1 means the row stands for itself, so no
// converter ever runs for a fixed row.
constexpr QvParamDescriptor Row(uint32_t id, TorsaCore_Param_Value min, TorsaCore_Param_Value max,
                                TorsaCore_Param_Value def) {
  return {static_cast<int32_t>(id), -1, min, max, def, -1, QvParamConverter::None, {}};
}

const QvParamDescriptor kFixedRows[] = {
    Row(kQvIdInputLevel, Float(-120.0f), Float(18.0f), Float(0.0f)),
    Row(kQvIdAmpType, Int(0), Int(12), Int(1)),
    Row(kQvIdCabType, Int(0), Int(12), Int(8)),
    Row(kQvIdPedalBypass, Bool(false), Bool(true), Bool(false)),
    Row(kQvIdAmpBypass, Bool(false), Bool(true), Bool(false)),
    Row(kQvIdCabMixerBypass, Bool(false), Bool(true), Bool(false)),
    Row(kQvIdPostBypass, Bool(false), Bool(true), Bool(false)),
    // Switches no engine parameter takes as such: the models' on/off ids
    // set their position's enabled byte, and the solos reach the mixer as
    // the mutes of the solo rule.
    Row(0x100, Bool(false), Bool(true), Bool(false)),
    Row(0x1000, Bool(false), Bool(true), Bool(false)),
    Row(0x1100, Bool(false), Bool(true), Bool(false)),
    Row(0x1200, Bool(false), Bool(true), Bool(false)),
    Row(0x1300, Bool(false), Bool(true), Bool(false)),
    Row(0x1400, Bool(false), Bool(true), Bool(false)),
    Row(0x1500, Bool(false), Bool(true), Bool(false)),
    Row(0x1600, Bool(false), Bool(true), Bool(false)),
    Row(0x1700, Bool(false), Bool(true), Bool(false)),
    Row(0x1800, Bool(false), Bool(true), Bool(false)),
    Row(0x1900, Bool(false), Bool(true), Bool(false)),
    Row(0x3000, Bool(false), Bool(true), Bool(false)),
    Row(0x3100, Bool(false), Bool(true), Bool(false)),
    Row(0x3200, Bool(false), Bool(true), Bool(false)),
    Row(0x3300, Bool(false), Bool(true), Bool(false)),
    Row(0x3400, Bool(false), Bool(true), Bool(false)),
    // The delays' stereo links: the editor's link switches and the presets
    // keep them; the processor takes nothing from them.
    Row(0x3109, Bool(false), Bool(true), Bool(false)),
    Row(0x3209, Bool(false), Bool(true), Bool(false)),
    Row(0x3409, Bool(false), Bool(true), Bool(false)),
    Row(kQvIdMixerSolo1, Bool(false), Bool(true), Bool(false)),
    Row(kQvIdMixerSolo2, Bool(false), Bool(true), Bool(false)),
    Row(kQvIdMixerSoloRoom, Bool(false), Bool(true), Bool(false)),
};

// The shared tables come last among the model tables: the cabinet table,
// then the room table.
const struct QvModelTable* SharedTable(int which) {
  // Shared tables are told apart only by their order among the entries with model -1: 0 picks the
  // first, 1 the second. Swapping them in the generated array would give cabinets the room rows.
  // The result is null when there are too few.
  int seen = 0;
  for (size_t t = 0; t < kQvModelTableCount; ++t) {
    if (kQvModelTables[t].header.model != -1) continue;
    if (seen++ == which) return &kQvModelTables[t];
  }
  return nullptr;
}

bool UsesAmpModel(uint32_t group) {
  return group == 0x000 || QvIsAmpSubModelParamId(group);
}

}  // namespace

const struct QvModelTable* QvModelTable(int32_t model) {
  // This test has to come first: -1 marks the shared tables, so a model of -1 would otherwise
  // match the first of them in the loop below.
  if (model < 0) return nullptr;
  if (QvIsCabinetModel(model)) return SharedTable(0);
  if (QvIsRoomModel(model)) return SharedTable(1);
  for (size_t t = 0; t < kQvModelTableCount; ++t) {
    if (kQvModelTables[t].header.model == model) return &kQvModelTables[t];
  }
  return nullptr;
}

const QvParamDescriptor* QvFixedParamDescriptor(uint32_t id) {
  for (const QvParamDescriptor& row : kFixedRows) {
    if (static_cast<uint32_t>(row.paramId) == id) return &row;
  }
  return nullptr;
}

// Ids are compared as signed numbers, so an engine-only id is negative here: 0xffff0003 is stored
// and searched as -65533. That keeps such ids apart from -1, the mark for no link, while n stays
// below 0xffff.
const QvParamDescriptor* QvFindTableRow(const struct QvModelTable& table, int32_t id) {
  for (uint32_t r = 0; r < table.header.rowCount; ++r) {
    if (table.rows[r].paramId == id) return &table.rows[r];
  }
  return nullptr;
}

QvValueConverter QvConverterFunction(QvParamConverter converter) {
  switch (converter) {
    case QvParamConverter::StepToFloat:
      return QvConvertStepToFloat;
    case QvParamConverter::NoteValue:
      return QvConvertNoteValue;
    case QvParamConverter::ToBool:
      return QvConvertToBool;
    case QvParamConverter::TrackingMode:
      return QvConvertTrackingMode;
    case QvParamConverter::FilterSwitch:
      return QvConvertFilterSwitch;
    case QvParamConverter::Angle:
      return QvConvertAngle;
    // None lands here too. The caller then leaves the value as it is but still moves on to the
    // linked row.
    default:
      return nullptr;
  }
}

const QvParamDescriptor* QvFindParamDescriptor(uint32_t id, bool monoOutput, int32_t positionModel, int32_t ampModel,
                                               TorsaCore_Param_Value* value, const TorsaCore_Param_Value* override) {
  if (QvIsProcessorParamId(id)) return nullptr;
  // A fixed row is returned before any model is looked at, so positionModel cannot rule it out and
  // *value stays untouched.
  if (const QvParamDescriptor* fixed = QvFixedParamDescriptor(id)) return fixed;
  const uint32_t group = QvParamGroup(id);
  int32_t model;
  // These two ids are settled by id before the group is asked, so ampModel has no effect on them.
  if (id == kQvIdOutputLevel) {
    model = kQvModelOutput;
  } else if (id == kQvIdNoiseFilter) {
    model = kQvModelInput;
  } else {
    model = QvGroupModel(group, monoOutput);
    if (UsesAmpModel(group) && ampModel != kQvModelNone) model = ampModel;
  }
  const struct QvModelTable* table = QvModelTable(model);
  if (table == nullptr) return nullptr;
  // A model's own table must match positionModel exactly. A shared table has -1 in its header and
  // could never match, so it is let through, except for the user impulse response, where the
  // second comparison then rejects it.
  if (positionModel != kQvModelNone && (table->header.model != -1 || positionModel == kQvModelUserIr) &&
      table->header.model != positionModel) {
    return nullptr;
  }
  const QvParamDescriptor* row = QvFindTableRow(*table, static_cast<int32_t>(id));
  // Without a value there is nothing to convert, so the host row itself comes back even when it
  // has a link.
  if (row == nullptr || row->linkId == -1 || value == nullptr) return row;
  const QvParamDescriptor* linked = QvFindTableRow(*table, row->linkId);
  if (linked == nullptr) return row;
  // Conversion waits until the linked row is found, so the value and the returned row always
  // belong together. With FilterSwitch, for example, a true switch becomes float 80.0 and the
  // caller gets the row that takes it.
  if (QvValueConverter convert = QvConverterFunction(row->converter)) convert(value, override);
  return linked;
}
