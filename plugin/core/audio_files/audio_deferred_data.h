// Sample data that a read left in its file: where it is, and how it is
// brought into memory when first asked for.
#pragma once

#include <cstdint>

#include "foundation/qv_buffer.h"
#include "foundation/qv_ifile.h"

struct QvAudioDeferredData {
  IQvFile* file = nullptr;  // not owned; null when nothing is deferred
  uint64_t offset = 0;
  uint64_t length = 0;

  void Drop() { *this = QvAudioDeferredData(); }

  // When data is empty and something is deferred: opens the file read-only,
  // reads the bytes into data and closes it; any failure leaves data empty.
  // The reference is dropped in every case. -> whether data now holds the
  // deferred bytes
  bool LoadInto(QvBuffer& data);
};
