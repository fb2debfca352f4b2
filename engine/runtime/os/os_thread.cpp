#include "engine/runtime/os/os_thread.h"

#include <cstring>

namespace {

// Static TLS: read from any thread, the audio thread included, and the
// default model in a dlopen'ed plug-in may allocate on first access.
[[gnu::tls_model("initial-exec")]] thread_local TorsaCore_Thread* t_token = nullptr;

// Linux keeps 15 bytes of a thread's name.
enum { kKernelNameBytes = 15 };

}  // namespace

TorsaCore_Result os_threadInit(TorsaCore_Thread* thread, int32_t tag, const char* name) {
  thread->desc.tag = tag;
  std::memset(thread->desc.name, 0, sizeof thread->desc.name);
  if (name != nullptr) std::strncpy(thread->desc.name, name, sizeof thread->desc.name - 1);
  thread->entry = nullptr;
  thread->arg = nullptr;
  thread->stop.store(0);
  thread->hasHandle = 0;
  thread->joined = 0;
  thread->resumed.store(0);
  return TORSACORE_OK;
}

TorsaCore_Result os_threadStart(TorsaCore_Thread* thread, TorsaCore_Thread_Entry entry, void* arg) {
  thread->entry = entry;
  thread->arg = arg;
  thread->stop.store(0);
  thread->joined = 0;
  thread->resumed.store(0);
  // The new thread holds back until its handle is in the record, as a thread
  // created suspended would: its body may join or inspect its own record.
  if (pthread_create(&thread->handle, nullptr, os_threadEntry, thread) != 0) {
    thread->hasHandle = 0;
    return TORSACORE_E_SYSTEM;
  }
  thread->hasHandle = 1;
  thread->resumed.store(1);
  thread->resumed.notify_one();
  return TORSACORE_OK;
}

void* os_threadEntry(void* record) {
  TorsaCore_Thread* thread = static_cast<TorsaCore_Thread*>(record);
  t_token = thread;
  while (thread->resumed.load() == 0) thread->resumed.wait(0);
  char kernelName[kKernelNameBytes + 1];
  std::memcpy(kernelName, thread->desc.name, kKernelNameBytes);
  kernelName[kKernelNameBytes] = '\0';
  pthread_setname_np(pthread_self(), kernelName);
  int code = thread->entry(thread->arg);
  return reinterpret_cast<void*>(static_cast<intptr_t>(code));
}

TorsaCore_Thread* os_threadCurrent() {
  return t_token;
}

void os_threadRequestStop(TorsaCore_Thread* thread) {
  thread->stop.store(1);
}

bool os_threadShouldStop(const TorsaCore_Thread* thread) {
  return thread->stop.load() != 0;
}

TorsaCore_Result os_threadJoin(TorsaCore_Thread* thread) {
  // A pthread may be joined only once; after that its id means nothing.
  if (!thread->hasHandle || thread->joined) return TORSACORE_OK;
  // Waiting for oneself would never end; refuse it without asking the system,
  // whose failed join may already have let go of the thread's bookkeeping.
  if (pthread_equal(thread->handle, pthread_self())) return TORSACORE_E_IO;
  if (pthread_join(thread->handle, nullptr) != 0) return TORSACORE_E_IO;
  thread->joined = 1;
  return TORSACORE_OK;
}

TorsaCore_Result os_threadStopAndJoin(TorsaCore_Thread* thread) {
  os_threadRequestStop(thread);
  return os_threadJoin(thread);
}

TorsaCore_Result os_threadStopJoinClose(TorsaCore_Thread* thread) {
  TorsaCore_Result rc = os_threadStopAndJoin(thread);
  // A thread that could not be joined still must not keep its resources
  // after it ends, and nobody may join it later.
  if (thread->hasHandle && !thread->joined) pthread_detach(thread->handle);
  thread->hasHandle = 0;
  return rc;
}
