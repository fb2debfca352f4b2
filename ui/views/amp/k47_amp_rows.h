// The linked variant's amp rows as the amp page reads them: the selector's
// index of an amp-model value and back.
#pragma once

#include <cstdint>

struct K47SkinEntryData;

// The row of model, or -1 when no row has it.
int32_t K47AmpRowOfModel(int32_t model);
// Row index's entry, or null past the table.
const K47SkinEntryData* K47AmpRow(int32_t index);
