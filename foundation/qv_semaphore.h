// QvSemaphore: a counting semaphore that starts with one token, so it serves
// as a lock that can be waited for with a time-out: Wait takes the token,
// Release gives it back. It exists only after Create. It has no name and is
// private to the process.
#pragma once

#include <cstdint>

struct QvSemaphoreNative;

class QvSemaphore {
 public:
  QvSemaphore();
  virtual ~QvSemaphore();
  QvSemaphore(const QvSemaphore&) = delete;
  QvSemaphore& operator=(const QvSemaphore&) = delete;

  // Makes the semaphore with a count of 1. -> false when it exists already or
  // cannot be made
  bool Create();
  // Takes one token, waiting at most milliseconds (negative: without limit).
  // -> false when not created or no token came in time
  bool Wait(int32_t milliseconds);
  // Gives one token back. -> false when not created, or when the count is at
  // its maximum (0x7fffffff)
  bool Release();

 private:
  QvSemaphoreNative* native_ = nullptr;
};
