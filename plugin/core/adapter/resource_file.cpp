/*
 * Checks a bundle in full at opening, then serves its entries by positioned reads on one shared
 * descriptor. Open takes each table row through a bounds check and a CRC pass before filling the
 * matching slots of entries_ and sources_, which GetEntry hands out by pointer. Those pointers
 * lead into this object, so a stream using one must be closed before Close or another Open clears
 * the slots.
 */
#include "plugin/core/adapter/resource_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "foundation/qv_file_error.h"
#include "foundation/qv_file_system.h"

namespace {

// There is no terminating zero, so sizeof gives exactly the eight bytes to compare.
constexpr char kMagic[8] = {'I', 'W', 'B', 'U', 'N', 'D', 'L', 'E'};

uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Reads exactly n bytes at `at`: 0, kQvFileReadError at the file's end, or the
// errno's code.
int32_t PreadAll(int fd, uint64_t at, void* into, uint64_t n) {
  uint8_t* out = static_cast<uint8_t*>(into);
  while (n > 0) {
    // pread leaves the descriptor's own offset alone, so sources sharing fd cannot disturb one
    // another. It may return fewer bytes than asked, hence the loop.
    const ssize_t got = ::pread(fd, out, n, static_cast<off_t>(at));
    if (got < 0) {
      if (errno == EINTR) continue;
      return QvFileSystem::ErrorFromErrno(errno);
    }
    if (got == 0) return kQvFileReadError;
    out += got;
    at += static_cast<uint64_t>(got);
    n -= static_cast<uint64_t>(got);
  }
  return 0;
}

}  // namespace

int32_t ResourceFile::FileSource::ReadBlock(uint32_t sourcePos, uint32_t n, uint8_t* dst, int32_t* produced) {
  *produced = 0;
  // Testing sourcePos first keeps the subtraction from wrapping: with length 100 and sourcePos 90,
  // n may be at most 10.
  if (sourcePos > length || n > length - sourcePos) return kQvResourceBadEntry;
  const int32_t r = PreadAll(fd, offset + sourcePos, dst, n);
  if (r < 0) return r;
  *produced = static_cast<int32_t>(n);
  return 0;
}

ResourceFile::ResourceFile() = default;

ResourceFile::~ResourceFile() { Close(); }

void ResourceFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  count_ = 0;
  held_ = 0;
  for (uint32_t i = 0; i < kMaxEntries; ++i) {
    entries_[i] = QvResourceEntry{};
    sources_[i].fd = -1;
  }
}

int32_t ResourceFile::ReadAt(uint64_t at, void* into, uint64_t n) const { return PreadAll(fd_, at, into, n); }

// Works through at most 1 MiB at a time, so a long entry is not held whole in memory. An empty
// entry skips the loop and matches only an expected CRC of 0.
int32_t ResourceFile::CheckCrc(uint64_t offset, uint32_t length, uint32_t expected) const {
  std::vector<uint8_t> chunk(1 << 20);
  uLong crc = crc32_z(0, Z_NULL, 0);
  for (uint64_t done = 0; done < length;) {
    const uint64_t n = std::min<uint64_t>(chunk.size(), length - done);
    const int32_t r = ReadAt(offset + done, chunk.data(), n);
    if (r < 0) return r;
    crc = crc32_z(crc, chunk.data(), static_cast<z_size_t>(n));
    done += n;
  }
  return static_cast<uint32_t>(crc) == expected ? 0 : kQvResourceBadEntry;
}

int32_t ResourceFile::Open(const QvString& path) {
  Close();
  const int fd = ::open(path.CStr(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return QvFileSystem::ErrorFromErrno(errno);
  fd_ = fd;
  struct stat info;
  if (::fstat(fd_, &info) != 0) {
    const int32_t r = QvFileSystem::ErrorFromErrno(errno);
    Close();
    return r;
  }
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  int32_t r = kQvResourceBadEntry;
  uint8_t header[kHeaderBytes];
  if (size < kHeaderBytes) {
    Close();
    return r;
  }
  r = ReadAt(0, header, kHeaderBytes);
  if (r < 0 || std::memcmp(header, kMagic, sizeof kMagic) != 0 || U32(header + 8) != kVersion) {
    Close();
    return r < 0 ? r : kQvResourceBadEntry;
  }
  const uint32_t count = U32(header + 12);
  if (count > kMaxEntries) {
    // Too many to bind: the caller sees the count and refuses it.
    count_ = count;
    return 0;
  }
  // The whole table must fit before a row is read: three entries need 16 + 3 * 16 = 64 bytes.
  if (kHeaderBytes + static_cast<uint64_t>(count) * kEntryBytes > size) {
    Close();
    return kQvResourceBadEntry;
  }
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t row[kEntryBytes];
    r = ReadAt(kHeaderBytes + static_cast<uint64_t>(i) * kEntryBytes, row, kEntryBytes);
    if (r < 0) {
      Close();
      return r;
    }
    const uint32_t kind = U32(row);
    // Held in 64 bits so that offset + length cannot wrap and slip under size.
    const uint64_t offset = U32(row + 4);
    const uint32_t length = U32(row + 8);
    if (offset + length > size) {
      Close();
      return kQvResourceBadEntry;
    }
    r = CheckCrc(offset, length, U32(row + 12));
    if (r < 0) {
      Close();
      return r;
    }
    FileSource& s = sources_[i];
    s.fd = fd_;
    s.offset = offset;
    s.length = length;
    entries_[i].kind = kind;
    entries_[i].length = length;
    entries_[i].storedLength = length;
    entries_[i].source = &s;
  }
  count_ = count;
  // GetEntry tests held_, not count_, so a bundle with too many entries gives null for every
  // index.
  held_ = count;
  return 0;
}

const QvResourceEntry* ResourceFile::GetEntry(uint32_t i) const {
  return i < held_ ? &entries_[i] : nullptr;
}
