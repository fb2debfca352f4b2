/*
 * Builds two recursive lock classes on heap-allocated pthread mutexes, which both create and
 * destroy through the same helpers. A failed creation leaves a null pointer for the object's whole
 * life, so each operation tests it before calling pthread.
 */
#include "foundation/qv_lock.h"

#include <new>

namespace {

pthread_mutex_t* NewRecursiveMutex() {
  pthread_mutex_t* mutex = new (std::nothrow) pthread_mutex_t;
  if (mutex == nullptr) return nullptr;
  pthread_mutexattr_t attributes;
  bool made = pthread_mutexattr_init(&attributes) == 0;
  if (made) {
    made = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
           pthread_mutex_init(mutex, &attributes) == 0;
    // The attributes matter only while the mutex is initialised, so they go whether or not that
    // worked.
    pthread_mutexattr_destroy(&attributes);
  }
  if (!made) {
    delete mutex;
    return nullptr;
  }
  return mutex;
}

void DeleteMutex(pthread_mutex_t* mutex) {
  if (mutex == nullptr) return;
  pthread_mutex_destroy(mutex);
  delete mutex;
}

}  // namespace

QvLock::QvLock() : native_(NewRecursiveMutex()) {}

QvLock::~QvLock() {
  DeleteMutex(native_);
}

void QvLock::Lock() {
  if (native_ != nullptr) pthread_mutex_lock(native_);
}

void QvLock::Unlock() {
  if (native_ != nullptr) pthread_mutex_unlock(native_);
}

bool QvLock::TryLock() {
  // Each success adds a level of ownership and needs its own Unlock.
  return native_ != nullptr && pthread_mutex_trylock(native_) == 0;
}

QvMutex::QvMutex() : native_(NewRecursiveMutex()) {}

QvMutex::~QvMutex() {
  DeleteMutex(native_);
}

void QvMutex::Lock() {
  if (native_ != nullptr) pthread_mutex_lock(native_);
}

void QvMutex::Unlock() {
  if (native_ != nullptr) pthread_mutex_unlock(native_);
}
