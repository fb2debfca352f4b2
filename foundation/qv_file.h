// QvFile: IQvFile over a file on disk, named by a UTF-8 path.
//
// Opens share like this: a read-only open admits other read-only opens; a
// writable open admits none, so a second open of a file that is open for
// writing fails with kQvFileAccessDenied (and so does a writable open of a
// file that is open for reading). The rule holds between QvFile objects (in
// any process); programs that take no locks are not held to it.
#pragma once

#include <cstdint>

#include "foundation/qv_buffer.h"
#include "foundation/qv_ifile.h"
#include "foundation/qv_string.h"

class QvFile : public IQvFile {
 public:
  explicit QvFile(const QvString& path);
  ~QvFile() override;
  QvFile(const QvFile&) = delete;
  QvFile& operator=(const QvFile&) = delete;

  // A read-only open opens an existing file. A writable open opens an
  // existing file for createMode 0 and opens or creates it for createMode 1;
  // truncate empties it, otherwise the position is put at the end so that
  // writes append. Any other createMode gives kQvFileUnknown.
  eQvFileError Open(bool readOnly, uint8_t createMode, bool truncate) override;
  eQvFileError Close() override;
  uint64_t Read(void* buffer, uint64_t length) override;
  uint64_t Write(const void* buffer, uint64_t length) override;
  // The target is limited to the size; a negative target fails with
  // kQvFileSeekError and leaves the position alone.
  int64_t Seek(int64_t offset, int32_t origin) override;
  int64_t GetPosition() override;
  int64_t GetSize() override;
  bool Truncate() override;
  eQvFileError GetLastError() const override { return lastError_; }

  // Replaces buffer's contents with the whole file. A closed file is opened
  // read-only for the call and closed again; an open one keeps its position.
  // A locked buffer, or one that cannot grow, gives kQvFileNoMemory.
  eQvFileError ReadAll(QvBuffer& buffer);
  // Closes the file and replaces it with buffer's bytes as one step: the
  // bytes go to a new file beside it, reach the disk, and take the old
  // file's name, so a failure or a crash leaves the old file whole. A device
  // or other special file is written in place instead.
  eQvFileError WriteAll(QvBuffer& buffer);

  const QvString& GetPath() const { return path_; }
  bool IsOpen() const { return fd_ >= 0; }

 private:
  QvString path_;
  eQvFileError lastError_ = kQvFileSuccess;
  int fd_ = -1;
  bool readOnly_ = true;
};
