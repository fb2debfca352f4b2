// A read-only file by path, read from a position it keeps itself (pread),
// so that no other user of the descriptor can move it.
#pragma once

#include <cstddef>
#include <cstdint>

class ZqFileReader {
 public:
  static constexpr size_t kPathCapacity = 4096;

  // Paths that do not fit kPathCapacity (with the NUL) never open.
  explicit ZqFileReader(const char* path);
  virtual ~ZqFileReader();
  ZqFileReader(const ZqFileReader&) = delete;
  ZqFileReader& operator=(const ZqFileReader&) = delete;

  bool Open();
  // Up to count bytes from the position, which moves past them; fewer at the
  // end of the file, 0 on failure.
  size_t Read(void* buffer, size_t count);
  bool Seek(uint64_t offset);
  // The file's size now; 0 when closed or unknown.
  uint64_t Size() const;
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  char path_[kPathCapacity] = {};
  bool pathFits_ = false;
  int fd_ = -1;
  uint64_t position_ = 0;
};
