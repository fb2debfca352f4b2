#include "app/dialogs/qv_dlg_command_queue.h"

bool QvDlgCommandQueue::Push(const QvDlgCommand& command) {
  QvLockHold hold(lock_);
  if (closed_ || (write_ + 1) % kCapacity == read_) return false;
  if (read_ == -1) read_ = write_;
  entries_[write_] = command;
  write_ = (write_ + 1) % kCapacity;
  return true;
}

bool QvDlgCommandQueue::Pop(QvDlgCommand* command) {
  QvLockHold hold(lock_);
  if (read_ == -1) return false;
  *command = entries_[read_];
  read_ = (read_ + 1) % kCapacity;
  if (read_ == write_) read_ = -1;
  return true;
}

int32_t QvDlgCommandQueue::Count() {
  QvLockHold hold(lock_);
  if (read_ == -1) return 0;
  return write_ - read_ + (read_ >= write_ ? kCapacity : 0);
}

void QvDlgCommandQueue::Close() {
  QvLockHold hold(lock_);
  closed_ = true;
  read_ = -1;
  write_ = 0;
}

void QvDlgCommandQueue::Reopen() {
  QvLockHold hold(lock_);
  closed_ = false;
  read_ = -1;
  write_ = 0;
}

bool QvDlgCommandQueue::IsClosed() {
  QvLockHold hold(lock_);
  return closed_;
}
