/*
 * Fills and empties the fixed arrays that describe one edit for undo. In both structs count ends
 * the valid prefix, and Add appends there without allocating.
 */
#include "plugin/core/processor/processor_history.h"

#include "plugin/core/params/param_values.h"

void QvLinkedChanges::Clear() {
  count = 0;
  for (int32_t k = 0; k < kCapacity; ++k) {
    ids[k] = -1;
    oldValues[k] = QvFloatValue(0.0f);
  }
}

// Ids are not compared here: one added twice takes two places.
bool QvLinkedChanges::Add(uint32_t id, const TorsaCore_Param_Value& oldValue) {
  if (count >= kCapacity) return false;
  ids[count] = static_cast<int32_t>(id);
  oldValues[count] = oldValue;
  ++count;
  return true;
}

void QvEditGroup::Clear() {
  count = 0;
  for (int32_t k = 0; k < kCapacity; ++k) {
    ids[k] = -1;
    newValues[k] = QvFloatValue(0.0f);
    oldValues[k] = QvFloatValue(0.0f);
  }
}

int32_t QvEditGroup::Add(uint32_t id, const TorsaCore_Param_Value& newValue,
                         const TorsaCore_Param_Value& oldValue) {
  for (int32_t k = 0; k < count; ++k) {
    if (ids[k] == static_cast<int32_t>(id)) {
      newValues[k] = newValue;
      return k;
    }
  }
  // Tested after the search, so a full group still updates an id it holds.
  if (count >= kCapacity) return kCapacity;
  ids[count] = static_cast<int32_t>(id);
  newValues[count] = newValue;
  oldValues[count] = oldValue;
  return count++;
}
