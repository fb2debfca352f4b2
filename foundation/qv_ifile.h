// IQvFile: a byte stream with a position, opened, read, written, positioned,
// sized and truncated through one interface, whether the bytes are on disk
// (QvFile) or in memory (QvMemoryFile, QvMemoryFileStatic). Each operation
// keeps the code of its outcome for GetLastError.
#pragma once

#include <cstdint>

#include "foundation/qv_file_error.h"

// Seek origins. Any other value moves to position 0 whatever the offset:
// there is no seek from the end.
constexpr int32_t kQvSeekFromCurrent = 0;
constexpr int32_t kQvSeekFromStart = 1;

// createMode of Open for a writable open.
constexpr uint8_t kQvFileOpenExisting = 0;
constexpr uint8_t kQvFileOpenOrCreate = 1;

class IQvFile {
 public:
  virtual ~IQvFile() = default;

  virtual eQvFileError Open(bool readOnly, uint8_t createMode, bool truncate) = 0;
  virtual eQvFileError Close() = 0;
  // -> bytes read; fewer than asked at the end, without an error
  virtual uint64_t Read(void* buffer, uint64_t length) = 0;
  // -> bytes written
  virtual uint64_t Write(const void* buffer, uint64_t length) = 0;
  // -> the position before the move, or -1
  virtual int64_t Seek(int64_t offset, int32_t origin) = 0;
  // -> the position, or -1
  virtual int64_t GetPosition() = 0;
  // -> the size, or a negative value
  virtual int64_t GetSize() = 0;
  // Ends the file at the current position.
  virtual bool Truncate() = 0;
  virtual eQvFileError GetLastError() const = 0;

 protected:
  IQvFile() = default;
  IQvFile(const IQvFile&) = default;
  IQvFile& operator=(const IQvFile&) = default;
};
