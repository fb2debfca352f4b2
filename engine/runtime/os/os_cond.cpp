#include "engine/runtime/os/os_cond.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Auto-reset: a wait consumes the set state.
struct Os_Event {
  pthread_mutex_t lock;
  pthread_cond_t changed;
  bool set;
};

// Lives on the waiting thread's stack for the duration of its wait.
struct Os_Cond_Waiter {
  TorsaCore_List_Node link;  // first, so a list node is its waiter
  Os_Event event;
};

TorsaCore_Result eventInit(Os_Event* event) {
  event->set = false;
  if (pthread_mutex_init(&event->lock, nullptr) != 0) return TORSACORE_E_SYSTEM;
  if (pthread_cond_init(&event->changed, nullptr) != 0) {
    pthread_mutex_destroy(&event->lock);
    return TORSACORE_E_SYSTEM;
  }
  return TORSACORE_OK;
}

void eventDestroy(Os_Event* event) {
  pthread_cond_destroy(&event->changed);
  pthread_mutex_destroy(&event->lock);
}

void eventSet(Os_Event* event) {
  pthread_mutex_lock(&event->lock);
  event->set = true;
  pthread_cond_signal(&event->changed);
  pthread_mutex_unlock(&event->lock);
}

TorsaCore_Result eventWait(Os_Event* event) {
  if (pthread_mutex_lock(&event->lock) != 0) return TORSACORE_E_SYSTEM;
  int rc = 0;
  while (!event->set && rc == 0) rc = pthread_cond_wait(&event->changed, &event->lock);
  event->set = false;
  pthread_mutex_unlock(&event->lock);
  if (rc == 0) return TORSACORE_OK;
  return rc == ETIMEDOUT ? TORSACORE_E_TIMEOUT : TORSACORE_E_SYSTEM;
}

}  // namespace

TorsaCore_Result os_condCreate(TorsaCore_Cond* out) {
  *out = nullptr;
  TorsaCore_Cond cond = static_cast<TorsaCore_Cond>(std::malloc(sizeof(TorsaCore_Cond_Record)));
  if (cond == nullptr) return TORSACORE_E_SYSTEM;
  util_listInit(&cond->waiters);
  if (pthread_mutex_init(&cond->section, nullptr) != 0) {
    std::free(cond);
    return TORSACORE_E_SYSTEM;
  }
  *out = cond;
  return TORSACORE_OK;
}

TorsaCore_Result os_condDestroy(TorsaCore_Cond cond) {
  if (cond == nullptr) return TORSACORE_OK;
  pthread_mutex_destroy(&cond->section);
  std::free(cond);
  return TORSACORE_OK;
}

TorsaCore_Result os_condWait(TorsaCore_Cond cond, TorsaCore_Mutex* mutex) {
  // Waiting on a mutex the caller does not hold could neither free it for the
  // other side nor give it back afterwards.
  int32_t held = os_mutexHeldCount(mutex);
  if (held == 0) return TORSACORE_E_NOT_READY;

  Os_Cond_Waiter waiter;
  util_nodeClear(&waiter.link);
  if (eventInit(&waiter.event) != TORSACORE_OK) return TORSACORE_E_SYSTEM;

  pthread_mutex_lock(&cond->section);
  util_listAppend(&cond->waiters, &waiter.link);
  pthread_mutex_unlock(&cond->section);

  for (int32_t i = 0; i < held; ++i) os_mutexUnlock(mutex);

  TorsaCore_Result result = eventWait(&waiter.event);

  pthread_mutex_lock(&cond->section);
  util_listUnlink(&waiter.link);  // a broadcast has usually done so already
  pthread_mutex_unlock(&cond->section);

  for (int32_t i = 0; i < held; ++i) {
    TorsaCore_Result rc = os_mutexRelock(mutex);
    if (rc != TORSACORE_OK && result == TORSACORE_OK) result = rc;
  }
  eventDestroy(&waiter.event);
  return result;
}

TorsaCore_Result os_condBroadcast(TorsaCore_Cond cond) {
  pthread_mutex_lock(&cond->section);
  // The waiter's thread cannot leave its wait (and free the waiter) before it
  // has taken the section after us, so the event stays valid while we set it.
  while (TorsaCore_List_Node* node = util_listPopFront(&cond->waiters)) {
    eventSet(&reinterpret_cast<Os_Cond_Waiter*>(node)->event);
  }
  pthread_mutex_unlock(&cond->section);
  return TORSACORE_OK;
}
