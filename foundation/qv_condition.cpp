/*
 * Wraps a heap-held pthread condition variable. When creation fails native_ is null: signals then
 * do nothing and Wait returns false at once, with the lock still held.
 */
#include "foundation/qv_condition.h"

#include <pthread.h>

#include <new>

#include "foundation/qv_lock.h"
#include "foundation/qv_wait_clock.h"

struct QvConditionNative {
  pthread_cond_t condition;
};

QvCondition::QvCondition() : native_(new (std::nothrow) QvConditionNative) {
  // An uninitialised condition must not reach pthread_cond_destroy, so it is dropped here.
  if (native_ != nullptr && !QvInitMonotonicCondition(&native_->condition)) {
    delete native_;
    native_ = nullptr;
  }
}

QvCondition::~QvCondition() {
  if (native_ == nullptr) return;
  pthread_cond_destroy(&native_->condition);
  delete native_;
}

void QvCondition::Signal() {
  if (native_ != nullptr) pthread_cond_signal(&native_->condition);
}

void QvCondition::Broadcast() {
  if (native_ != nullptr) pthread_cond_broadcast(&native_->condition);
}

bool QvCondition::Wait(QvLock& lock) {
  pthread_mutex_t* mutex = lock.GetNative();
  if (native_ == nullptr || mutex == nullptr) return false;
  // Unlocking and going to sleep are one atomic step, so a signal sent under the lock is not
  // missed.
  return pthread_cond_wait(&native_->condition, mutex) == 0;
}
