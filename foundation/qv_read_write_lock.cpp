/*
 * Both sides hold the inner lock only while they change or test the counters, and sleep on the
 * conditions otherwise.
 */
#include "foundation/qv_read_write_lock.h"

void QvReadWriteLock::LockRead() {
  lock.Lock();
  while (writersPending > 0) readersCondition.Wait(lock);
  ++activeReaders;
  lock.Unlock();
}

void QvReadWriteLock::UnlockRead() {
  lock.Lock();
  --activeReaders;
  lock.Unlock();
  // A writer woken while other readers remain tests activeReaders again and sleeps on.
  writerCondition.Signal();
}

void QvReadWriteLock::LockWrite() {
  lock.Lock();
  // Counted before the wait, so readers arriving from now on sleep.
  ++writersPending;
  while (activeReaders > 0 || writerActive != 0) writerCondition.Wait(lock);
  writerActive = 1;
  lock.Unlock();
}

void QvReadWriteLock::UnlockWrite() {
  lock.Lock();
  --writersPending;
  writerActive = 0;
  if (writersPending < 1) {
    readersCondition.Broadcast();
  } else {
    writerCondition.Signal();
  }
  lock.Unlock();
}
