#include "engine/runtime/os/os_mutex.h"

#include <cerrno>

#include "engine/runtime/os/os_thread.h"

namespace {

// What tells OS threads apart, threads the engine did not start included:
// the address of a thread-local byte. Static TLS, as the audio thread of a
// dlopen'ed plug-in must not allocate on first access.
[[gnu::tls_model("initial-exec")]] thread_local char t_self;

const void* self() { return &t_self; }

// Only the thread that holds the OS mutex writes its own mark, and it clears
// it before it lets go: any other thread reads something other than itself,
// whether it reads the present holder, an earlier one or nobody.
const void* holderOf(const TorsaCore_Mutex* mutex) {
  return __atomic_load_n(&mutex->holder, __ATOMIC_RELAXED);
}

void setHolder(TorsaCore_Mutex* mutex, const void* holder) {
  __atomic_store_n(&mutex->holder, holder, __ATOMIC_RELAXED);
}

TorsaCore_Result waitForOsMutex(TorsaCore_Mutex* mutex) {
  int rc = pthread_mutex_lock(&mutex->os);
  if (rc == 0) return TORSACORE_OK;
  return rc == ETIMEDOUT ? TORSACORE_E_TIMEOUT : TORSACORE_E_SYSTEM;
}

// The first level, right after the OS mutex was taken.
void takeFirstLevel(TorsaCore_Mutex* mutex) {
  setHolder(mutex, self());
  mutex->count = 1;
  mutex->owner = os_threadCurrent();
}

}  // namespace

TorsaCore_Result os_mutexInit(TorsaCore_Mutex* mutex) {
  mutex->count = 0;
  mutex->owner = nullptr;
  setHolder(mutex, nullptr);
  return pthread_mutex_init(&mutex->os, nullptr) == 0 ? TORSACORE_OK : TORSACORE_E_SYSTEM;
}

TorsaCore_Result os_mutexLock(TorsaCore_Mutex* mutex) {
  if (holderOf(mutex) == self()) {
    ++mutex->count;
    return TORSACORE_OK;
  }
  TorsaCore_Result rc = waitForOsMutex(mutex);
  if (rc != TORSACORE_OK) return rc;
  takeFirstLevel(mutex);
  return TORSACORE_OK;
}

TorsaCore_Result os_mutexTryLock(TorsaCore_Mutex* mutex) {
  if (holderOf(mutex) == self()) {
    ++mutex->count;
    return TORSACORE_OK;
  }
  if (pthread_mutex_trylock(&mutex->os) != 0) return TORSACORE_E_TIMEOUT;
  takeFirstLevel(mutex);
  return TORSACORE_OK;
}

TorsaCore_Result os_mutexUnlock(TorsaCore_Mutex* mutex) {
  // A thread that does not hold the mutex never sees its own mark there, so
  // it touches neither the count nor the OS mutex.
  if (holderOf(mutex) != self() || mutex->count <= 0) return TORSACORE_E_NOT_READY;
  if (--mutex->count > 0) return TORSACORE_OK;
  TorsaCore_Thread* oldOwner = mutex->owner;
  mutex->owner = nullptr;
  // Cleared before the OS mutex goes: the next holder writes its own.
  setHolder(mutex, nullptr);
  if (pthread_mutex_unlock(&mutex->os) == 0) return TORSACORE_OK;
  setHolder(mutex, self());
  mutex->owner = oldOwner;
  mutex->count = 1;
  return TORSACORE_E_NOT_READY;
}

TorsaCore_Result os_mutexDestroy(TorsaCore_Mutex* mutex) {
  pthread_mutex_destroy(&mutex->os);
  return TORSACORE_OK;
}

int32_t os_mutexHeldCount(TorsaCore_Mutex* mutex) { return holderOf(mutex) == self() ? mutex->count : 0; }

TorsaCore_Result os_mutexRelock(TorsaCore_Mutex* mutex) { return os_mutexLock(mutex); }
