// Engine threads. Each carries its own record as its thread token, which is
// what the engine's mutexes record as owner.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "engine/interface/torsacore.h"

enum { TORSACORE_THREAD_NAME_SIZE = 64 };

// Stored for the thread's creator; the layer does not interpret it.
struct TorsaCore_Thread_Desc {
  int32_t tag;
  char name[TORSACORE_THREAD_NAME_SIZE];  // the whole name; the kernel gets 15 bytes of it
};

typedef int (*TorsaCore_Thread_Entry)(void* arg);

struct TorsaCore_Thread {
  TorsaCore_Thread_Desc desc;
  TorsaCore_Thread_Entry entry;
  void* arg;
  pthread_t handle;           // valid while hasHandle is set
  std::atomic<uint8_t> stop;  // set by the stopping joins; the body polls it
  uint8_t hasHandle;
  uint8_t joined;                // the pthread is gone; a further join has nothing to wait for
  std::atomic<uint8_t> resumed;  // the new thread runs its entry only once the handle is stored
};

// Copies the descriptor (a name longer than 63 bytes is cut) and clears the handle.
TorsaCore_Result os_threadInit(TorsaCore_Thread* thread, int32_t tag, const char* name);
// -> 0, or -1 when the OS thread cannot be created.
TorsaCore_Result os_threadStart(TorsaCore_Thread* thread, TorsaCore_Thread_Entry entry, void* arg);
// The start routine: token, kernel name, then entry(arg) as the exit code.
void* os_threadEntry(void* record);
// -> the calling thread's record, or null for a thread the engine did not start.
TorsaCore_Thread* os_threadCurrent();
void os_threadRequestStop(TorsaCore_Thread* thread);
bool os_threadShouldStop(const TorsaCore_Thread* thread);
// The joins -> 0, or -38 when the wait fails (for instance a thread joining
// itself). A thread already joined, or never started, is not waited for.
TorsaCore_Result os_threadStopAndJoin(TorsaCore_Thread* thread);
// As os_threadStopAndJoin, then lets go of the handle even when the wait failed.
TorsaCore_Result os_threadStopJoinClose(TorsaCore_Thread* thread);
TorsaCore_Result os_threadJoin(TorsaCore_Thread* thread);
