// Lookups in the variant's host parameter table.
#pragma once

#include <cstdint>

#include "plugin/core/params/param_def.h"

// -> the row's name, or "" for an id not in the table.
const char* QvParamName(uint32_t id);

// -> the first row with the id, or null.
const QvParamDef* QvFindParamRow(uint32_t id);

// -> the index of the first row with the id, or -1.
int32_t QvParamRowIndex(uint32_t id);

// A row whose default has no kind takes its range and default from the
// engine's descriptor for its id and, for a preset id, its default from the
// variant's defaults table: the table as the processor and the host see it.
void QvCompleteParamRow(QvParamDef& row);
