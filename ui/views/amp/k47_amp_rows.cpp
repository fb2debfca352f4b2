/*
 * Translates between amp-model values and row indices by a linear scan; the -1 for an unknown
 * model can go straight into K47AmpRow, which answers null.
 */
#include "ui/views/amp/k47_amp_rows.h"

#include "ui/tables/k47_skin_entry_data.h"

int32_t K47AmpRowOfModel(int32_t model) {
  for (size_t i = 0; i < kK47VariantTables.ampCount; ++i) {
    if (static_cast<int32_t>(kK47VariantTables.amps[i].selector) == model) return static_cast<int32_t>(i);
  }
  return -1;
}

const K47SkinEntryData* K47AmpRow(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= kK47VariantTables.ampCount) return nullptr;
  return &kK47VariantTables.amps[index];
}
