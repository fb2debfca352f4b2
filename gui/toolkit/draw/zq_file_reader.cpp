/*
 * Keeps a bounded copy of the path, opens it on demand and reads from an offset of its own. Open
 * closes first, so reopening starts again at 0; Read and Seek need an open descriptor, and the
 * destructor closes it.
 */
#include "gui/toolkit/draw/zq_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

ZqFileReader::ZqFileReader(const char* path) {
  if (!path) return;
  // A result equal to kPathCapacity means no NUL was found within range. A 4095-byte path still
  // fits, its NUL coming from the zeroed array.
  const size_t n = strnlen(path, kPathCapacity);
  if (n == 0 || n == kPathCapacity) return;
  std::memcpy(path_, path, n);
  pathFits_ = true;
}

ZqFileReader::~ZqFileReader() { Close(); }

bool ZqFileReader::Open() {
  Close();
  if (!pathFits_) return false;
  do {
    fd_ = ::open(path_, O_RDONLY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  position_ = 0;
  return fd_ >= 0;
}

size_t ZqFileReader::Read(void* buffer, size_t count) {
  if (fd_ < 0 || !buffer) return 0;
  auto* to = static_cast<unsigned char*>(buffer);
  size_t done = 0;
  while (done < count) {
    // pread may deliver less than asked, hence the loop.
    const ssize_t got = ::pread(fd_, to + done, count - done, static_cast<off_t>(position_));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return 0;
    if (got == 0) break;
    done += static_cast<size_t>(got);
    position_ += static_cast<uint64_t>(got);
  }
  return done;
}

bool ZqFileReader::Seek(uint64_t offset) {
  if (fd_ < 0 || offset > static_cast<uint64_t>(INT64_MAX)) return false;
  position_ = offset;
  return true;
}

uint64_t ZqFileReader::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || st.st_size < 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

void ZqFileReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  position_ = 0;
}
