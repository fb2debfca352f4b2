/*
 * Sets up condition variables on CLOCK_MONOTONIC and computes absolute deadlines on that same
 * clock. The two must agree, because pthread_cond_timedwait measures the deadline against the
 * clock chosen in the condition's attributes.
 */
#include "foundation/qv_wait_clock.h"

bool QvInitMonotonicCondition(pthread_cond_t* condition) {
  pthread_condattr_t attributes;
  if (pthread_condattr_init(&attributes) != 0) return false;
  const bool made = pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC) == 0 &&
                    pthread_cond_init(condition, &attributes) == 0;
  pthread_condattr_destroy(&attributes);
  return made;
}

timespec QvDeadlineAfter(int32_t milliseconds) {
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  if (milliseconds < 0) milliseconds = 0;
  deadline.tv_sec += milliseconds / 1000;
  deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  // 1700 ms after 5.4 s gives 6 s and 1100000000 ns, carried to 7.1 s. One carry is enough, as
  // both parts are below a second.
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  return deadline;
}

int QvWaitCondition(pthread_cond_t* condition, pthread_mutex_t* mutex, bool timed, const timespec& deadline) {
  if (!timed) return pthread_cond_wait(condition, mutex);
  return pthread_cond_timedwait(condition, mutex, &deadline);
}
