/*
 * Passes messages from any thread to one reader, with an eventfd the reader's loop can poll.
 * Queue, descriptor and open flag change under one lock, so the wake-up is written when the queue
 * stops being empty and drained when Take empties it.
 */
#include "gui/toolkit/port/zq_post_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

ZqPostQueue::ZqPostQueue() {
  fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  open_ = fd_ >= 0;
}

ZqPostQueue::~ZqPostQueue() { Close(); }

bool ZqPostQueue::Post(uint32_t code, uintptr_t parameter) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!open_) return false;
  messages_.push_back({code, parameter});
  // Only the first message of a batch needs to wake the loop; the counter
  // saturating is harmless, the reader drains it whole.
  if (messages_.size() == 1) {
    const uint64_t one = 1;
    ssize_t written = write(fd_, &one, sizeof one);
    (void)written;
  }
  return true;
}

void ZqPostQueue::Take(std::deque<Message>* out) {
  std::lock_guard<std::mutex> hold(lock_);
  out->clear();
  // Swapped out whole, so the caller handles the messages without holding the lock and a handler
  // may post again.
  out->swap(messages_);
  if (fd_ >= 0) {
    uint64_t count = 0;
    ssize_t got = read(fd_, &count, sizeof count);
    (void)got;
  }
}

void ZqPostQueue::Close() {
  std::lock_guard<std::mutex> hold(lock_);
  open_ = false;
  messages_.clear();
  if (fd_ >= 0) close(fd_);
  // Forgotten under the lock, so no later call uses a number the system may have given to another
  // file.
  fd_ = -1;
}

bool ZqPostQueue::IsOpen() const {
  std::lock_guard<std::mutex> hold(lock_);
  return open_;
}

int ZqPostQueue::WakeFd() const {
  std::lock_guard<std::mutex> hold(lock_);
  return fd_;
}
