#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/interface/torsacore.h"

// The engine parameter descriptors of the models, one table per model that
// has its own and one each shared by all cabinets and all rooms. The build
// makes the tables (model_tables.cpp) from the same model descriptions as the
// engine's model records, so a row's engine index, kind, range and default
// are the record's.

// How a host row's value becomes the value of the engine-only row it links to.
enum class QvParamConverter : int32_t {
  None = 0,
  StepToFloat = 1,
  NoteValue = 2,
  ToBool = 3,
  TrackingMode = 4,
  FilterSwitch = 5,
  Angle = 6,
};

// Engine-only row n of a table carries the id kQvEngineOnlyRow + n.
constexpr uint32_t kQvEngineOnlyRow = 0xffff0000u;

struct QvParamDescriptor {
  int32_t paramId;       // a host id, or an engine-only row's id
  int32_t engineIndex;   // the engine parameter that takes the value; -1: nothing is sent
  TorsaCore_Param_Value min;
  TorsaCore_Param_Value max;
  TorsaCore_Param_Value defaultValue;
  int32_t linkId;        // the row that really carries the value; -1 none
  QvParamConverter converter;
  uint8_t spare[8];      // keeps rows at their 48 bytes
};
static_assert(sizeof(QvParamDescriptor) == 48, "descriptor rows are 48 bytes");

struct QvModelTableHeader {
  int32_t model;          // the engine model (catalog index); -1 for a shared table
  uint32_t rowCount;
  uint8_t engineParams;   // engine parameters the table reaches
};

struct QvModelTable {
  QvModelTableHeader header;
  const QvParamDescriptor* rows;
};

// By engine model; the two shared tables, model -1, come last: the cabinet
// table, then the room table.
extern const QvModelTable kQvModelTables[];
extern const size_t kQvModelTableCount;
