// The engine's lock: a recursive mutex that also knows which engine thread
// holds it (by the thread token) and how many times. The levels are counted
// here, over a plain OS mutex, so that taking it again or letting go of a
// level that is not the last is a count and no system call.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "engine/interface/torsacore.h"

struct TorsaCore_Thread;

// count and owner are read and written only by the thread that holds the OS
// mutex, so they need no atomics of their own. holder marks that OS thread
// (threads without token apart too); it is read from any thread, so it is
// only ever read and written atomically.
struct TorsaCore_Mutex {
  pthread_mutex_t os;       // plain, taken once by the first level
  int32_t count;            // how many times the owner holds it
  TorsaCore_Thread* owner;  // null when free or held by a thread without token
  const void* holder;       // the holding OS thread's mark, null when free
};

// -> 0, or -1 when the OS mutex cannot be made.
TorsaCore_Result os_mutexInit(TorsaCore_Mutex* mutex);
// -> 0; -28 or -1 when the wait fails (nothing counted).
TorsaCore_Result os_mutexLock(TorsaCore_Mutex* mutex);
// Takes the mutex only when that needs no wait: -> 0 when taken (counted and
// owned as by a lock), -28 when another thread holds it. The audio thread uses
// it so it never waits on a control thread.
TorsaCore_Result os_mutexTryLock(TorsaCore_Mutex* mutex);
// -> 0, or -4 when the caller does not hold the mutex (nothing changes).
TorsaCore_Result os_mutexUnlock(TorsaCore_Mutex* mutex);
TorsaCore_Result os_mutexDestroy(TorsaCore_Mutex* mutex);

// For the condition wait, which hands the mutex back and takes it again
// level by level.
// -> how many times the calling thread holds the mutex (0 when it does not);
// safe to call from any thread.
int32_t os_mutexHeldCount(TorsaCore_Mutex* mutex);
// Takes a level back after a condition wait: as a lock.
TorsaCore_Result os_mutexRelock(TorsaCore_Mutex* mutex);
