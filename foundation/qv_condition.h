// QvCondition: a condition variable used with a QvLock. A waiter must hold
// the lock exactly once: the wait gives up one level of it.
#pragma once

class QvLock;
struct QvConditionNative;

class QvCondition {
 public:
  QvCondition();
  virtual ~QvCondition();
  QvCondition(const QvCondition&) = delete;
  QvCondition& operator=(const QvCondition&) = delete;

  void Signal();
  void Broadcast();
  // Releases the lock and sleeps until woken, then takes the lock again. As
  // with every condition variable the wake may be spurious: callers wait in a
  // loop on their own predicate. -> false when the wait failed
  bool Wait(QvLock& lock);

 private:
  QvConditionNative* native_;
};
