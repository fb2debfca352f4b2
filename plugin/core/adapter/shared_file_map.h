// QvSharedFileMap: a file mapped read-only once per process and shared by
// everyone who asks for the same path. The cabinet package is large (over
// 160 MB when complete) and every engine instance is handed the same bytes,
// so each adapter holds a reference instead of a copy; the mapping goes when
// the last reference is released.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"

class QvSharedFileMap {
 public:
  // The code of a file that is missing, unreadable, empty or too large to
  // hand to the engine.
  static constexpr int32_t kUnavailable = -103;

  QvSharedFileMap() = default;
  ~QvSharedFileMap() { Release(); }
  QvSharedFileMap(const QvSharedFileMap&) = delete;
  QvSharedFileMap& operator=(const QvSharedFileMap&) = delete;

  // Takes a reference to the mapping of path (mapping it when nobody holds
  // it yet), giving up any reference held before. -> 0 or kUnavailable
  int32_t Acquire(const QvString& path);
  void Release();

  bool IsHeld() const { return record_ != nullptr; }
  const uint8_t* GetData() const;
  uint64_t GetSize() const;

  // How many distinct files are mapped in the process, for tests.
  static uint32_t MappedCount();

  // One mapped file in the process-wide list.
  struct Record;

 private:
  Record* record_ = nullptr;
};
