// The commands other threads post to a native dialog: a ring of 1024
// entries under its own lock, at most 1023 waiting; a command posted to a
// full ring is dropped. The ring lives as long as its dialog; once the
// window is gone it is closed, so late posts are dropped rather than kept
// for a run that may never come.
#pragma once

#include <cstdint>

#include "foundation/qv_lock.h"

struct QvDlgCommand {
  int32_t command;
  int32_t a, b, c;
  uint64_t d, e;
};

class QvDlgCommandQueue {
 public:
  static constexpr int32_t kCapacity = 1024;

  // False when the ring is full or closed.
  bool Push(const QvDlgCommand& command);
  // False when nothing waits.
  bool Pop(QvDlgCommand* command);
  // The number waiting.
  int32_t Count();
  // Closed: every Push fails and what waits is forgotten; open again
  // empty.
  void Close();
  void Reopen();
  bool IsClosed();

 private:
  QvLock lock_;
  QvDlgCommand entries_[kCapacity] = {};
  int32_t read_ = -1;
  int32_t write_ = 0;
  bool closed_ = false;
};
