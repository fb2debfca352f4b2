// QvReadWriteLock: many readers or one writer, writers first. A reader that
// comes while a writer waits for the current readers to leave sleeps until no
// writer is pending, so a stream of readers cannot starve a writer. Neither
// side may be taken twice by one thread.
//
// The members are open: a caller that runs its own read side (waiting on
// readersCondition while writersPending is above 0) uses them directly,
// under lock.
#pragma once

#include <cstdint>

#include "foundation/qv_condition.h"
#include "foundation/qv_lock.h"

struct QvReadWriteLock {
  void LockRead();
  void UnlockRead();
  void LockWrite();
  void UnlockWrite();

  QvLock lock;                   // guards the three counters
  QvCondition readersCondition;  // readers sleep here while a writer is pending
  QvCondition writerCondition;   // writers sleep here while the lock is taken
  int32_t activeReaders = 0;
  int32_t writersPending = 0;  // writers that wait for the lock or hold it
  int32_t writerActive = 0;    // 1 while a writer holds the lock
};
