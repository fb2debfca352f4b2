// Timed waits of the synchronisation classes run on the monotonic clock, so
// that a change of the wall clock neither cuts a wait short nor stretches it.
// Time-outs are milliseconds; a negative one waits without limit.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <ctime>

// A condition variable whose timed waits read the monotonic clock; false when
// it could not be initialised.
bool QvInitMonotonicCondition(pthread_cond_t* condition);

// The monotonic time milliseconds from now.
timespec QvDeadlineAfter(int32_t milliseconds);

// Waits on condition (its mutex held) until woken, or until deadline when
// timed is set. -> 0, or ETIMEDOUT / another pthread error
int QvWaitCondition(pthread_cond_t* condition, pthread_mutex_t* mutex, bool timed, const timespec& deadline);
