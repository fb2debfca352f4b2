// The engine's condition: every waiter brings its own auto-reset event, so a
// broadcast wakes exactly the threads waiting at that moment, in the order
// they began to wait. There is no single-waiter signal.
#pragma once

#include <pthread.h>

#include "engine/interface/torsacore.h"
#include "engine/runtime/memory/list.h"
#include "engine/runtime/os/os_mutex.h"

struct TorsaCore_Cond_Record {
  TorsaCore_List_Node waiters;  // in arrival order
  pthread_mutex_t section;      // guards the waiter list
};

typedef TorsaCore_Cond_Record* TorsaCore_Cond;

// -> 0, or -1 when memory or the OS lock cannot be had (*out is then null).
TorsaCore_Result os_condCreate(TorsaCore_Cond* out);
TorsaCore_Result os_condDestroy(TorsaCore_Cond cond);
// The caller holds the mutex, any number of times; it is free while the
// caller waits and held as before on return.
// -> 0; -28 or -1 when a wait fails; -4 when the caller does not hold the mutex
// (nothing waited for).
TorsaCore_Result os_condWait(TorsaCore_Cond cond, TorsaCore_Mutex* mutex);
TorsaCore_Result os_condBroadcast(TorsaCore_Cond cond);
