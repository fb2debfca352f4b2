// An entry's hold on its instance: the guard, then the instance lock.
#pragma once

#include "engine/interface/api/lifecycle.h"
#include "engine/interface/torsacore.h"

struct Api_Held {
  int32_t index;
  TorsaCore_Instance* instance;
};

// -> 0 with the instance held and locked, or the guard's code.
inline TorsaCore_Result api_enterLocked(int32_t index, int32_t guard, Api_Held* held) {
  TorsaCore_Result r = api_enter(index, guard, &held->instance);
  if (r < 0) return r;
  held->index = index;
  os_mutexLock(&held->instance->lock);
  return TORSACORE_OK;
}

inline TorsaCore_Result api_leaveLocked(Api_Held* held, TorsaCore_Result result) {
  os_mutexUnlock(&held->instance->lock);
  api_leave(held->index);
  return result;
}
