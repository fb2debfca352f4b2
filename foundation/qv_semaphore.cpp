/*
 * Keeps a token count under a pthread mutex, with a condition on which Wait sleeps while the count
 * is 0 and which Release signals for each token returned. Until Create has succeeded, native_ is
 * null and both calls return false.
 */
#include "foundation/qv_semaphore.h"

#include <pthread.h>

#include <new>

#include "foundation/qv_wait_clock.h"

namespace {

constexpr int32_t kMaximumCount = 0x7fffffff;

}  // namespace

struct QvSemaphoreNative {
  pthread_mutex_t mutex;
  pthread_cond_t released;
  int32_t count;
};

QvSemaphore::QvSemaphore() = default;

QvSemaphore::~QvSemaphore() {
  if (native_ == nullptr) return;
  pthread_cond_destroy(&native_->released);
  pthread_mutex_destroy(&native_->mutex);
  delete native_;
}

bool QvSemaphore::Create() {
  if (native_ != nullptr) return false;
  // Built in a local and stored in native_ only once both pthread objects exist, so the destructor
  // never meets a half-made one.
  QvSemaphoreNative* native = new (std::nothrow) QvSemaphoreNative;
  if (native == nullptr) return false;
  native->count = 1;
  if (pthread_mutex_init(&native->mutex, nullptr) != 0) {
    delete native;
    return false;
  }
  if (!QvInitMonotonicCondition(&native->released)) {
    pthread_mutex_destroy(&native->mutex);
    delete native;
    return false;
  }
  native_ = native;
  return true;
}

bool QvSemaphore::Wait(int32_t milliseconds) {
  if (native_ == nullptr) return false;
  const bool timed = milliseconds >= 0;
  // The deadline is fixed once, before the loop, so waking without a token does not lengthen the
  // wait.
  const timespec deadline = QvDeadlineAfter(timed ? milliseconds : 0);
  pthread_mutex_lock(&native_->mutex);
  int rc = 0;
  while (native_->count == 0 && rc == 0)
    rc = QvWaitCondition(&native_->released, &native_->mutex, timed, deadline);
  // The count decides, not rc: a token that arrives just as the time runs out is still taken.
  const bool taken = native_->count > 0;
  if (taken) --native_->count;
  pthread_mutex_unlock(&native_->mutex);
  return taken;
}

bool QvSemaphore::Release() {
  if (native_ == nullptr) return false;
  pthread_mutex_lock(&native_->mutex);
  const bool released = native_->count < kMaximumCount;
  if (released) {
    ++native_->count;
    pthread_cond_signal(&native_->released);
  }
  pthread_mutex_unlock(&native_->mutex);
  return released;
}
