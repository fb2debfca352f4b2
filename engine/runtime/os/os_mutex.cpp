#include "engine/runtime/os/os_mutex.h"

#include <cerrno>

#include "engine/runtime/os/os_thread.h"

namespace {

TorsaCore_Result waitForOsMutex(TorsaCore_Mutex* mutex) {
  int rc = pthread_mutex_lock(&mutex->os);
  if (rc == 0) return TORSACORE_OK;
  return rc == ETIMEDOUT ? TORSACORE_E_TIMEOUT : TORSACORE_E_SYSTEM;
}

}  // namespace

TorsaCore_Result os_mutexInit(TorsaCore_Mutex* mutex) {
  mutex->count = 0;
  mutex->owner = nullptr;
  pthread_mutexattr_t attr;
  if (pthread_mutexattr_init(&attr) != 0) return TORSACORE_E_SYSTEM;
  int rc = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  if (rc == 0) rc = pthread_mutex_init(&mutex->os, &attr);
  pthread_mutexattr_destroy(&attr);
  return rc == 0 ? TORSACORE_OK : TORSACORE_E_SYSTEM;
}

TorsaCore_Result os_mutexLock(TorsaCore_Mutex* mutex) {
  TorsaCore_Result rc = waitForOsMutex(mutex);
  if (rc != TORSACORE_OK) return rc;
  ++mutex->count;
  TorsaCore_Thread* me = os_threadCurrent();
  if (mutex->owner != nullptr && mutex->owner != me) return TORSACORE_E_NOT_READY;
  mutex->owner = me;
  return TORSACORE_OK;
}

TorsaCore_Result os_mutexTryLock(TorsaCore_Mutex* mutex) {
  if (pthread_mutex_trylock(&mutex->os) != 0) return TORSACORE_E_TIMEOUT;
  TorsaCore_Thread* me = os_threadCurrent();
  if (mutex->count > 0 && mutex->owner != me) {
    // Taken again by the OS thread that holds it under another token: the
    // same refusal as a lock, but without keeping the level.
    pthread_mutex_unlock(&mutex->os);
    return TORSACORE_E_NOT_READY;
  }
  ++mutex->count;
  mutex->owner = me;
  return TORSACORE_OK;
}

TorsaCore_Result os_mutexUnlock(TorsaCore_Mutex* mutex) {
  // Two threads without token pass the owner check alike, so first make sure
  // the caller holds the OS mutex at all: the probe level fails while another
  // thread holds it, and count and owner are never touched from outside.
  if (pthread_mutex_trylock(&mutex->os) != 0) return TORSACORE_E_NOT_READY;
  TorsaCore_Result result = TORSACORE_E_NOT_READY;
  TorsaCore_Thread* me = os_threadCurrent();
  if (mutex->owner == me && mutex->count > 0) {
    TorsaCore_Thread* oldOwner = mutex->owner;
    if (--mutex->count == 0) mutex->owner = nullptr;
    if (pthread_mutex_unlock(&mutex->os) == 0) {
      result = TORSACORE_OK;
    } else {
      ++mutex->count;
      mutex->owner = oldOwner;
    }
  }
  pthread_mutex_unlock(&mutex->os);  // the probe level
  return result;
}

TorsaCore_Result os_mutexDestroy(TorsaCore_Mutex* mutex) {
  pthread_mutex_destroy(&mutex->os);
  return TORSACORE_OK;
}

int32_t os_mutexHeldCount(TorsaCore_Mutex* mutex) {
  if (pthread_mutex_trylock(&mutex->os) != 0) return 0;
  // The probe succeeded: the mutex was free (count 0) or already ours.
  int32_t count = mutex->owner == os_threadCurrent() ? mutex->count : 0;
  pthread_mutex_unlock(&mutex->os);
  return count;
}

TorsaCore_Result os_mutexRelock(TorsaCore_Mutex* mutex) {
  TorsaCore_Result rc = waitForOsMutex(mutex);
  if (rc != TORSACORE_OK) return rc;
  ++mutex->count;
  mutex->owner = os_threadCurrent();
  return TORSACORE_OK;
}
