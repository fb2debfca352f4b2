#include "foundation/qv_event.h"

#include <pthread.h>

#include <new>

#include "foundation/qv_wait_clock.h"

struct QvEventNative {
  pthread_mutex_t mutex;
  pthread_cond_t changed;
  bool set;
};

QvEvent::QvEvent() : native_(new (std::nothrow) QvEventNative) {
  if (native_ == nullptr) return;
  native_->set = false;
  if (pthread_mutex_init(&native_->mutex, nullptr) != 0) {
    delete native_;
    native_ = nullptr;
  } else if (!QvInitMonotonicCondition(&native_->changed)) {
    pthread_mutex_destroy(&native_->mutex);
    delete native_;
    native_ = nullptr;
  }
}

QvEvent::~QvEvent() {
  if (native_ == nullptr) return;
  pthread_cond_destroy(&native_->changed);
  pthread_mutex_destroy(&native_->mutex);
  delete native_;
}

bool QvEvent::Wait(int32_t milliseconds) {
  if (native_ == nullptr) return false;
  const bool timed = milliseconds >= 0;
  const timespec deadline = QvDeadlineAfter(timed ? milliseconds : 0);
  pthread_mutex_lock(&native_->mutex);
  int rc = 0;
  while (!native_->set && rc == 0) rc = QvWaitCondition(&native_->changed, &native_->mutex, timed, deadline);
  const bool set = native_->set;
  pthread_mutex_unlock(&native_->mutex);
  return set;
}

void QvEvent::Set() {
  if (native_ == nullptr) return;
  pthread_mutex_lock(&native_->mutex);
  native_->set = true;
  pthread_cond_broadcast(&native_->changed);
  pthread_mutex_unlock(&native_->mutex);
}

void QvEvent::Reset() {
  if (native_ == nullptr) return;
  pthread_mutex_lock(&native_->mutex);
  native_->set = false;
  pthread_mutex_unlock(&native_->mutex);
}
