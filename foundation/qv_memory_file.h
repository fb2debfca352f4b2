// Memory files: IQvFile over bytes in memory, so that code reading a file
// format from an IQvFile can read data that is already loaded.
//
// Neither needs Open before use (the position starts at 0); Open rewinds,
// Close does nothing. Seeks are limited to 0 ... size and never fail. Not
// for concurrent use.
#pragma once

#include <cstdint>

#include "foundation/qv_buffer.h"
#include "foundation/qv_ifile.h"

// The last error of a QvMemoryFile write that cannot extend its buffer.
constexpr eQvFileError kQvMemoryFileCannotGrow = static_cast<eQvFileError>(-2);

// Reads a block that stays the caller's: never written, never freed, and it
// must outlive this object. Writing is refused.
class QvMemoryFileStatic : public IQvFile {
 public:
  QvMemoryFileStatic(const void* data, uint64_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(size) {}

  // A writable open gives kQvFileAccessDenied and changes nothing.
  eQvFileError Open(bool readOnly, uint8_t createMode, bool truncate) override;
  eQvFileError Close() override { return kQvFileSuccess; }
  uint64_t Read(void* buffer, uint64_t length) override;
  uint64_t Write(const void* buffer, uint64_t length) override;
  int64_t Seek(int64_t offset, int32_t origin) override;
  int64_t GetPosition() override;
  int64_t GetSize() override;
  bool Truncate() override;
  eQvFileError GetLastError() const override { return lastError_; }

 private:
  const uint8_t* data_;
  uint64_t size_;
  uint64_t position_ = 0;
  eQvFileError lastError_ = kQvFileSuccess;
};

// A file whose bytes are its own buffer: the buffer's length is the file's
// size, and the owner reaches the bytes through the QvBuffer part.
class QvMemoryFile : public QvBuffer, public IQvFile {
 public:
  QvMemoryFile() = default;

  // A writable open with truncate empties the file (a locked buffer keeps
  // its length); every open rewinds. createMode is not used.
  eQvFileError Open(bool readOnly, uint8_t createMode, bool truncate) override;
  eQvFileError Close() override { return kQvFileSuccess; }
  uint64_t Read(void* buffer, uint64_t length) override;
  // Overwrites in place (even in a locked buffer) and extends past the end;
  // never shrinks. 0 and kQvMemoryFileCannotGrow when it cannot extend.
  uint64_t Write(const void* buffer, uint64_t length) override;
  int64_t Seek(int64_t offset, int32_t origin) override;
  int64_t GetPosition() override;
  int64_t GetSize() override;
  // False and kQvFileWriteError for a locked buffer.
  bool Truncate() override;
  eQvFileError GetLastError() const override { return lastError_; }

 private:
  uint64_t position_ = 0;
  eQvFileError lastError_ = kQvFileSuccess;
};
