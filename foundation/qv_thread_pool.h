// QvThreadPool: the process-wide starter of numbered threads. A caller keeps
// only the number of the thread it started; it later waits for that thread
// with a time-out and collects the value its body returned.
//
// Numbers come from one process-wide counter that starts at 1 and are never
// reused, so 0 never names a thread and callers use it for "none".
#pragma once

#include <cstdint>

struct QvThreadPoolRegistry;

class QvThreadPool {
 public:
  // The body of a pool thread; not owned by the pool.
  class IThreadEntry {
   public:
    virtual ~IThreadEntry() = default;
    // Its result becomes the thread's result.
    virtual int32_t Run(void* argument) = 0;
  };

  // JoinThread's failures. A body that returns one of these values cannot be
  // told apart from them.
  static constexpr int32_t kJoinUnknown = -1;    // no registered thread has that number
  static constexpr int32_t kJoinBusy = -100;     // another join waits for the thread already
  static constexpr int32_t kJoinTimeout = -101;  // the thread did not end in time

  // The pool, made on first use; kQvExceptionNoMemory when it cannot be.
  static QvThreadPool* GetInstance();
  // Deletes the pool; the next GetInstance makes a new one. Threads that
  // still run are not waited for: they end on their own.
  static void DestroyInstance();

  // Starts a thread that runs entry->Run(nullptr). -> false when no thread
  // could be started (nothing is numbered then)
  bool StartThread(IThreadEntry* entry, uint32_t* number);
  // Waits up to milliseconds (negative: without limit) for the thread to
  // end. -> its result, or kJoinUnknown, kJoinBusy, kJoinTimeout; after a
  // time-out the thread stays registered and may be joined again
  int32_t JoinThread(uint32_t number, int32_t milliseconds);
  // Forgets a thread without waiting for it.
  void RemoveThread(uint32_t number);

  virtual ~QvThreadPool();
  QvThreadPool(const QvThreadPool&) = delete;
  QvThreadPool& operator=(const QvThreadPool&) = delete;

 private:
  QvThreadPool();

  QvThreadPoolRegistry* registry_;
};
