// The engine descriptors of parameter ids: which engine parameter of which
// model takes a host id's value, its kind, range and default. The model
// tables are generated from the model descriptions (model_tables.h); the
// fixed table holds the ids that reach no engine parameter but still have a
// kind and range (input level, amplifier and cabinet type, group bypasses,
// the models' on/off switches, the delays' stereo links and the mixer's
// solos).
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "plugin/core/params/model_tables.h"
#include "plugin/core/params/param_converters.h"

// -> the fixed table's row of an id, or null.
const QvParamDescriptor* QvFixedParamDescriptor(uint32_t id);

// -> the row of a table with that id, or null.
const QvParamDescriptor* QvFindTableRow(const QvModelTable& table, int32_t id);

// -> the table of a model: the shared cabinet table for every cabinet, the
// shared room table for every room, else the model's own; null when it has
// none. (The function shares its name with the table type; after this
// declaration the type is written "struct QvModelTable".)
const QvModelTable* QvModelTable(int32_t model);

// -> the function of a converter, null for None or an unknown one.
QvValueConverter QvConverterFunction(QvParamConverter converter);

// -> the descriptor of an id, or null:
// - processor ids have none;
// - the fixed table answers first;
// - 0x201 and 0x202 are rows of the output and input models;
// - otherwise the group's model, where for the noise-reduction group and
//   the amplifier sub-model groups ampModel (when not -1) stands in;
// - the table must be the one of positionModel when that is given (not -1);
//   a shared table belongs to any model but the user impulse response;
// - a row that links to an engine-only row of its table, when value is
//   given, runs its converter on *value (with override) and hands back the
//   linked row.
const QvParamDescriptor* QvFindParamDescriptor(uint32_t id, bool monoOutput, int32_t positionModel, int32_t ampModel,
                                               TorsaCore_Param_Value* value, const TorsaCore_Param_Value* override);
