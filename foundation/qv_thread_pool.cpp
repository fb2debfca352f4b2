#include "foundation/qv_thread_pool.h"

#include <pthread.h>

#include <atomic>
#include <new>

#include "foundation/qv_dictionary.h"
#include "foundation/qv_event.h"
#include "foundation/qv_exception.h"
#include "foundation/qv_lock.h"

namespace {

// The record of one started thread. It has up to three holders: the
// registry, the thread itself until its body has returned, and a joiner
// while it waits. The last one to let go frees it, so a thread that is
// forgotten (or outlives the pool) still has its record to write into.
struct THREADINFO {
  pthread_t thread;
  uint32_t number;
  QvThreadPool::IThreadEntry* entry;
  void* argument;
  QvEvent done;  // set when the body has returned
  int32_t result;
  bool joinPending;  // under the registry mutex
  std::atomic<int32_t> holders;
  // What becomes of the thread's handle. A joiner joins the thread, so that
  // its exit handlers (thread_local destructors, the per-thread state
  // libraries free there) have run when the join returns; a thread nobody
  // will join is detached, by itself or by whoever forgets it last.
  std::atomic<int32_t> handle;
};

enum : int32_t {
  kHandleOpen = 0,       // nobody has decided yet
  kHandleExiting = 1,    // the body has returned; the thread stays joinable
  kHandleForgotten = 2,  // nobody will join it
  kHandleJoined = 3,     // a joiner takes it
};

// Let go of a record; the last holder frees it.
void LetGo(THREADINFO* record) {
  if (record->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete record;
}

// Nobody will join the thread: it is detached now if it has already decided
// to stay joinable, else it detaches itself when its body returns.
void Forget(THREADINFO* record) {
  int32_t seen = kHandleOpen;
  if (record->handle.compare_exchange_strong(seen, kHandleForgotten)) return;
  if (seen == kHandleExiting && record->handle.compare_exchange_strong(seen, kHandleForgotten)) {
    pthread_detach(record->thread);
  }
}

void* ThreadMain(void* parameter) {
  THREADINFO* record = static_cast<THREADINFO*>(parameter);
  record->result = record->entry->Run(record->argument);
  record->done.Set();
  int32_t seen = kHandleOpen;
  if (!record->handle.compare_exchange_strong(seen, kHandleExiting) && seen == kHandleForgotten) {
    pthread_detach(pthread_self());
  }
  LetGo(record);
  return nullptr;
}

pthread_mutex_t gCreationMutex = PTHREAD_MUTEX_INITIALIZER;
QvThreadPool* gPool = nullptr;
// Process-wide, so numbers stay unique across a destroyed and remade pool.
std::atomic<uint32_t> gNextNumber{1};

}  // namespace

struct QvThreadPoolRegistry {
  QvMutex mutex;
  QvDictionary<unsigned int, THREADINFO*> threads;
};

QvThreadPool::QvThreadPool() : registry_(new (std::nothrow) QvThreadPoolRegistry) {
  if (registry_ == nullptr) throw kQvExceptionNoMemory;
}

QvThreadPool::~QvThreadPool() {
  for (auto* node = registry_->threads.First(); node != nullptr; node = registry_->threads.Next(node)) {
    Forget(node->value);
    LetGo(node->value);
  }
  delete registry_;
}

QvThreadPool* QvThreadPool::GetInstance() {
  pthread_mutex_lock(&gCreationMutex);
  if (gPool == nullptr) {
    try {
      gPool = new QvThreadPool;
    } catch (...) {
      pthread_mutex_unlock(&gCreationMutex);
      throw kQvExceptionNoMemory;
    }
  }
  QvThreadPool* pool = gPool;
  pthread_mutex_unlock(&gCreationMutex);
  return pool;
}

void QvThreadPool::DestroyInstance() {
  pthread_mutex_lock(&gCreationMutex);
  delete gPool;
  gPool = nullptr;
  pthread_mutex_unlock(&gCreationMutex);
}

bool QvThreadPool::StartThread(IThreadEntry* entry, uint32_t* number) {
  THREADINFO* record = new (std::nothrow) THREADINFO;
  if (record == nullptr) return false;
  record->number = 0;
  record->entry = entry;
  record->argument = nullptr;
  record->result = 0;
  record->joinPending = false;
  record->holders.store(2);  // the registry and the thread
  record->handle.store(kHandleOpen);

  // The mutex is held across the start, so the new thread is registered
  // before anyone can look its number up.
  registry_->mutex.Lock();
  uint32_t taken = gNextNumber.load();
  if (taken == 0) taken = 1;  // after 2^32 starts: 0 means "none"
  try {
    // The node first: a start that cannot be registered is not made.
    registry_->threads.Insert(taken, record);
  } catch (...) {
    registry_->mutex.Unlock();
    delete record;
    throw;
  }
  if (pthread_create(&record->thread, nullptr, &ThreadMain, record) != 0) {
    registry_->threads.Remove(taken);
    registry_->mutex.Unlock();
    delete record;
    return false;
  }
  record->number = taken;
  gNextNumber.store(taken + 1);
  if (number != nullptr) *number = taken;
  registry_->mutex.Unlock();
  return true;
}

int32_t QvThreadPool::JoinThread(uint32_t number, int32_t milliseconds) {
  registry_->mutex.Lock();
  THREADINFO** found = registry_->threads.Find(number);
  if (found == nullptr) {
    registry_->mutex.Unlock();
    return kJoinUnknown;
  }
  THREADINFO* record = *found;
  if (record->joinPending) {
    registry_->mutex.Unlock();
    return kJoinBusy;
  }
  record->joinPending = true;
  record->holders.fetch_add(1, std::memory_order_relaxed);
  registry_->mutex.Unlock();

  if (!record->done.Wait(milliseconds)) {
    registry_->mutex.Lock();
    record->joinPending = false;
    registry_->mutex.Unlock();
    LetGo(record);
    return kJoinTimeout;
  }
  // done is set after the result is written, and the wait sees it under the
  // event's own lock. The body has returned, so the join cannot block for
  // long.
  const int32_t result = record->result;
  int32_t seen = kHandleOpen;
  bool claimed = record->handle.compare_exchange_strong(seen, kHandleJoined);
  if (!claimed && seen == kHandleExiting) claimed = record->handle.compare_exchange_strong(seen, kHandleJoined);
  if (claimed) pthread_join(record->thread, nullptr);
  RemoveThread(number);
  LetGo(record);
  return result;
}

void QvThreadPool::RemoveThread(uint32_t number) {
  registry_->mutex.Lock();
  THREADINFO** found = registry_->threads.Find(number);
  THREADINFO* record = found != nullptr ? *found : nullptr;
  if (record != nullptr) registry_->threads.Remove(number);
  registry_->mutex.Unlock();
  if (record == nullptr) return;
  Forget(record);
  LetGo(record);
}
