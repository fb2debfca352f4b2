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
};

// Let go of a record. The thread's own handle goes with the last holder: a
// thread that lets go last detaches itself, anyone else joins it, which
// cannot block for long, as its body has returned by then.
void LetGo(THREADINFO* record, bool isThread) {
  if (record->holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (isThread) {
    pthread_detach(pthread_self());
  } else {
    pthread_join(record->thread, nullptr);
  }
  delete record;
}

void* ThreadMain(void* parameter) {
  THREADINFO* record = static_cast<THREADINFO*>(parameter);
  record->result = record->entry->Run(record->argument);
  record->done.Set();
  LetGo(record, true);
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
    LetGo(node->value, false);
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
    LetGo(record, false);
    return kJoinTimeout;
  }
  // done is set after the result is written, and the wait sees it under the
  // event's own lock.
  const int32_t result = record->result;
  RemoveThread(number);
  LetGo(record, false);
  return result;
}

void QvThreadPool::RemoveThread(uint32_t number) {
  registry_->mutex.Lock();
  THREADINFO** found = registry_->threads.Find(number);
  THREADINFO* record = found != nullptr ? *found : nullptr;
  if (record != nullptr) registry_->threads.Remove(number);
  registry_->mutex.Unlock();
  if (record != nullptr) LetGo(record, false);
}
