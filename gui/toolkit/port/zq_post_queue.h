// What other threads hand to a window's UI thread: a locked queue of
// (code, parameter) pairs and an eventfd that wakes the loop polling it.
// Once closed, posting fails, so that a thread posting to a window that
// went away learns it instead of queueing into nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

class ZqPostQueue {
 public:
  struct Message {
    uint32_t code;
    uintptr_t parameter;
  };

  // Open, with its eventfd (non-blocking, close-on-exec).
  ZqPostQueue();
  ~ZqPostQueue();
  ZqPostQueue(const ZqPostQueue&) = delete;
  ZqPostQueue& operator=(const ZqPostQueue&) = delete;

  // Any thread. False once closed (or when the eventfd could not be made).
  bool Post(uint32_t code, uintptr_t parameter);
  // The UI thread: everything queued so far, in order; clears the wake-up.
  void Take(std::deque<Message>* out);
  // Later posts fail; what is queued is dropped.
  void Close();
  bool IsOpen() const;
  // Readable while messages wait; -1 when closed.
  int WakeFd() const;

 private:
  mutable std::mutex lock_;
  std::deque<Message> messages_;
  int fd_ = -1;
  bool open_ = false;
};
