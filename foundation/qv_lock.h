// The two mutual-exclusion locks. Both are recursive: the thread that holds
// one may take it again, and must release it as often as it took it.
//
// QvLock is the everyday lock (the one a QvCondition pairs with); QvMutex is
// the same lock where the caller never needs to poll it. Each owns a native
// object on the heap; when that could not be made, every operation does
// nothing and TryLock fails.
#pragma once

#include <pthread.h>

class QvLock {
 public:
  QvLock();
  virtual ~QvLock();
  QvLock(const QvLock&) = delete;
  QvLock& operator=(const QvLock&) = delete;

  void Lock();
  void Unlock();
  // Takes the lock without waiting: false when another thread holds it,
  // true when it is free or the caller holds it already.
  bool TryLock();
  // For pairing the lock with a QvCondition; null when it could not be made.
  pthread_mutex_t* GetNative() { return native_; }

 private:
  pthread_mutex_t* native_;
};

class QvMutex {
 public:
  QvMutex();
  virtual ~QvMutex();
  QvMutex(const QvMutex&) = delete;
  QvMutex& operator=(const QvMutex&) = delete;

  void Lock();
  void Unlock();

 private:
  pthread_mutex_t* native_;
};

// Holds a QvLock for a scope, so that an exception thrown while it is held
// cannot leave it taken.
class QvLockHold {
 public:
  explicit QvLockHold(QvLock& lock) : lock_(lock) { lock_.Lock(); }
  ~QvLockHold() { lock_.Unlock(); }
  QvLockHold(const QvLockHold&) = delete;
  QvLockHold& operator=(const QvLockHold&) = delete;

 private:
  QvLock& lock_;
};
