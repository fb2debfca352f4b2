// QvThreadDispatchQueue<T>: runs calls for one owner, one after another, on a
// worker thread of its own. A caller posts a call (a function, a copy of a
// variant argument, an id and an optional observer) and returns at once.
// The worker is started through the thread pool on the first post and ends
// when the queue is stopped; a later post starts a new one.
//
// Stopping throws pending calls away: the worker takes the stop ahead of
// them. A call under way when the stop comes finishes, and its observer is
// told through DidDispatchWhileStopping.
//
// Any thread may post. Calls and observers run without the queue's lock
// held. A call must not stop or destroy its own queue (the stop waits for
// the worker, which is the thread making the call); one thread at a time
// stops a queue.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>

#include "foundation/qv_event.h"
#include "foundation/qv_exception.h"
#include "foundation/qv_list.h"
#include "foundation/qv_lock.h"
#include "foundation/qv_thread.h"
#include "foundation/qv_thread_pool.h"
#include "foundation/qv_variant.h"

// Observer of posted calls.
class QvThreadDispatchQueueDelegate {
 public:
  virtual ~QvThreadDispatchQueueDelegate() = default;
  // On the posting thread, before the call is queued.
  virtual void WillDispatch(uint32_t id, const QvVariant* argument) = 0;
  // On the worker, after the call ran while the queue was being stopped.
  virtual void DidDispatchWhileStopping(uint32_t id, const QvVariant* argument) = 0;
  // On the worker, after the call ran.
  virtual void DidDispatch(uint32_t id, const QvVariant* argument, const QvVariant* result) = 0;
};

template <typename T>
class QvThreadDispatchQueue : public QvThreadPool::IThreadEntry {
 public:
  typedef void (*Function)(T* owner, uint32_t id, const QvVariant* argument, QvVariant* result);

  // Kinds of queued events: a call, and the worker's signal to end. Any
  // other kind is taken from the queue and dropped.
  static constexpr int32_t kEventCall = 0;
  static constexpr int32_t kEventQuit = -1;

  struct Event {
    int32_t kind;
    Function function;
    QvVariant argument;  // a copy made when the call was posted
    uint32_t id;
    QvThreadDispatchQueueDelegate* delegate;  // not owned
  };

  explicit QvThreadDispatchQueue(T* owner) : owner_(owner) {}
  QvThreadDispatchQueue(const QvThreadDispatchQueue&) = delete;
  QvThreadDispatchQueue& operator=(const QvThreadDispatchQueue&) = delete;

  // Owners stop their queue first; one that did not is stopped here, so no
  // worker is left running on a destroyed queue.
  ~QvThreadDispatchQueue() override {
    Stop();
    lock_.Lock();
    ReapWorker();
    DiscardPending();
    lock_.Unlock();
  }

  // Queues function(owner, id, &copy of argument, &result) for the worker,
  // starting one when none runs. -> false, with nothing queued and the
  // delegate not told, when no worker could be started
  bool Post(Function function, const QvVariant& argument, uint32_t id,
            QvThreadDispatchQueueDelegate* delegate) {
    lock_.Lock();
    // Checked and started under the lock, so that posts racing to be first
    // start one worker between them.
    if (threadNumber_ == 0) {
      ReapWorker();
      DiscardPending();  // left over from the worker before
      wake_.Reset();
      quit_ = false;
      uint32_t number = 0;
      bool started = false;
      try {
        started = QvThreadPool::GetInstance()->StartThread(this, &number);
      } catch (...) {
        lock_.Unlock();
        throw;
      }
      if (!started) {
        lock_.Unlock();
        return false;
      }
      threadNumber_ = number;
    }
    lock_.Unlock();

    if (delegate != nullptr) delegate->WillDispatch(id, &argument);
    Queue(new (std::nothrow) Event{kEventCall, function, argument, id, delegate});
    return true;
  }

  // Puts the stop ahead of every pending call and waits, without limit, for
  // the worker to end. -> true when it has ended (at once when none runs);
  // false when the wait failed, or when a call of this queue asks
  bool Stop() {
    Event* quit = new (std::nothrow) Event{kEventQuit, nullptr, QvVariant(), 0, nullptr};
    if (quit == nullptr) throw kQvExceptionNoMemory;
    lock_.Lock();
    if (threadNumber_ == 0 || workerThreadId_.load() == QvGetCurrentThreadId()) {
      const bool idle = threadNumber_ == 0;
      if (idle) ReapWorker();
      lock_.Unlock();
      delete quit;
      return idle;
    }
    // Marked stopping and queued in one step: no call starts between the two.
    try {
      events_.AddHead(quit);
    } catch (...) {
      lock_.Unlock();
      delete quit;
      throw;
    }
    stopping_.store(true);
    stopped_.Reset();
    wake_.Set();
    lock_.Unlock();
    const bool ended = stopped_.Wait(-1);
    lock_.Lock();
    ReapWorker();
    lock_.Unlock();
    return ended;
  }

  // Removes and frees every queued event without running it and without
  // telling its delegate.
  void DiscardPending() {
    lock_.Lock();
    while (!events_.IsEmpty()) delete events_.RemoveHead();
    lock_.Unlock();
  }

  // The pool's number of the running worker; 0 when none runs.
  uint32_t GetThreadNumber() {
    lock_.Lock();
    const uint32_t number = threadNumber_;
    lock_.Unlock();
    return number;
  }
  bool IsStopping() const { return stopping_.load(); }

  // The worker loop, run by the pool.
  int32_t Run(void*) override {
    workerThreadId_.store(QvGetCurrentThreadId());
    stopping_.store(false);
    while (!quit_) {
      wake_.Wait(-1);
      lock_.Lock();
      wake_.Reset();
      while (!events_.IsEmpty() && !quit_) {
        Event* event = events_.RemoveHead();
        lock_.Unlock();
        if (event->kind == kEventQuit) {
          quit_ = true;
        } else if (event->kind == kEventCall && event->function != nullptr) {
          QvVariant result;
          event->function(owner_, event->id, &event->argument, &result);
          if (event->delegate != nullptr) {
            if (stopping_.load()) {
              event->delegate->DidDispatchWhileStopping(event->id, &event->argument);
            } else {
              event->delegate->DidDispatch(event->id, &event->argument, &result);
            }
          }
        }
        lock_.Lock();
        delete event;
      }
      if (quit_) DiscardPending();
      lock_.Unlock();
    }
    lock_.Lock();
    DiscardPending();
    workerThreadId_.store(0);
    finishedNumber_ = threadNumber_;
    threadNumber_ = 0;
    stopping_.store(false);
    lock_.Unlock();
    stopped_.Set();
    return 0;
  }

 private:
  // Under the lock. Collects a worker that has ended, so that neither its
  // thread nor its pool record is left behind. It needs the lock no more,
  // and returns at once.
  void ReapWorker() {
    const uint32_t number = finishedNumber_;
    finishedNumber_ = 0;
    if (number != 0) QvThreadPool::GetInstance()->JoinThread(number, -1);
  }

  void Queue(Event* event) {
    if (event == nullptr) throw kQvExceptionNoMemory;
    lock_.Lock();
    try {
      events_.AddTail(event);
    } catch (...) {
      lock_.Unlock();
      delete event;
      throw;
    }
    wake_.Set();
    lock_.Unlock();
  }

  T* owner_;
  uint32_t threadNumber_ = 0;    // under lock_
  uint32_t finishedNumber_ = 0;  // an ended worker not yet joined; under lock_
  QvLock lock_;
  QvEvent wake_;
  QvList<Event*> events_;  // oldest at the head; under lock_
  bool quit_ = false;      // the worker's own, or lock_ while none runs
  QvEvent stopped_;
  std::atomic<bool> stopping_{false};
  std::atomic<uint32_t> workerThreadId_{0};
};
