#include "foundation/qv_thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>

void QvSleep(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  timespec left;
  left.tv_sec = milliseconds / 1000;
  left.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

uint32_t QvGetCurrentThreadId() {
  return static_cast<uint32_t>(syscall(SYS_gettid));
}

uint32_t QvAtomicIncrement(uint32_t* counter) {
  return std::atomic_ref<uint32_t>(*counter).fetch_add(1, std::memory_order_seq_cst) + 1;
}

uint32_t QvAtomicDecrement(uint32_t* counter) {
  return std::atomic_ref<uint32_t>(*counter).fetch_sub(1, std::memory_order_seq_cst) - 1;
}
