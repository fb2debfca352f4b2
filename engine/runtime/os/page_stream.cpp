#include "engine/runtime/os/page_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// After a failed transfer the descriptor's position is not known; no page
// offset equals this, so the next transfer repositions first.
constexpr uint64_t kUnknownPointer = UINT64_MAX;
constexpr uint64_t kMaxOffset = static_cast<uint64_t>(INT64_MAX);

bool isOpen(const TorsaCore_Page_Stream* s) {
  return s != nullptr && s->fd >= 0 && s->page != nullptr;
}

TorsaCore_Result moveFilePointer(TorsaCore_Page_Stream* s, uint64_t offset) {
  if (s->filePointer == offset) return TORSACORE_OK;
  if (offset > kMaxOffset || lseek(s->fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
    s->filePointer = kUnknownPointer;
    return TORSACORE_E_IO;
  }
  s->filePointer = offset;
  return TORSACORE_OK;
}

// Reads until length bytes or the end of the file. -> bytes read or -1.
int64_t readFully(int fd, uint8_t* buffer, uint64_t length) {
  uint64_t done = 0;
  while (done < length) {
    ssize_t n = read(fd, buffer + done, length - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<uint64_t>(n);
  }
  return static_cast<int64_t>(done);
}

// -> true when all length bytes were written.
bool writeFully(int fd, const uint8_t* data, uint64_t length) {
  uint64_t done = 0;
  while (done < length) {
    ssize_t n = write(fd, data + done, length - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    done += static_cast<uint64_t>(n);
  }
  return true;
}

// Reads the current page into dst, zeroing what lies past the end of the file.
TorsaCore_Result readPageInto(TorsaCore_Page_Stream* s, uint8_t* dst) {
  TorsaCore_Result r = moveFilePointer(s, s->pageOffset);
  if (r != TORSACORE_OK) return r;
  int64_t got = readFully(s->fd, dst, s->pageSize);
  if (got < 0) {
    s->filePointer = kUnknownPointer;
    return TORSACORE_E_IO;
  }
  memset(dst + got, 0, s->pageSize - static_cast<uint64_t>(got));
  s->filePointer += static_cast<uint64_t>(got);
  return TORSACORE_OK;
}

TorsaCore_Result writeFrom(TorsaCore_Page_Stream* s, const uint8_t* src, uint64_t length) {
  TorsaCore_Result r = moveFilePointer(s, s->pageOffset);
  if (r != TORSACORE_OK) return r;
  if (!writeFully(s->fd, src, length)) {
    s->filePointer = kUnknownPointer;
    return TORSACORE_E_IO;
  }
  s->filePointer += length;
  if (s->pageOffset + length > s->fileEnd) s->fileEnd = s->pageOffset + length;
  return TORSACORE_OK;
}

TorsaCore_Result goToPosition(TorsaCore_Page_Stream* s, uint64_t target) {
  if (target > kMaxOffset) return TORSACORE_E_IO;
  uint64_t page = target & ~(s->pageSize - 1);
  if (page != s->pageOffset) {
    TorsaCore_Result r = fio_pageWriteBack(s);
    if (r != TORSACORE_OK) return r;
    s->pageOffset = page;
    s->pageState = FIO_PAGE_NOT_LOADED;
  }
  s->inPage = target - page;
  return TORSACORE_OK;
}

// Steps over a chunk that ended inside the page or at its end.
TorsaCore_Result advance(TorsaCore_Page_Stream* s, uint64_t chunk) {
  if (s->inPage + chunk < s->pageSize) {
    s->inPage += chunk;
    return TORSACORE_OK;
  }
  TorsaCore_Result r = fio_pageWriteBack(s);
  if (r != TORSACORE_OK) return r;
  s->pageOffset += s->pageSize;
  s->pageState = FIO_PAGE_NOT_LOADED;
  s->inPage = 0;
  return TORSACORE_OK;
}

// Common checks of read and write. -> 0 to go on, 1 for nothing to do, or a code.
TorsaCore_Result checkTransfer(const TorsaCore_Page_Stream* s, const void* buffer, uint64_t length) {
  if (!isOpen(s)) return TORSACORE_E_NOT_READY;
  if (length == 0) return TORSACORE_TRUE;
  if (buffer == nullptr) return TORSACORE_E_BAD_ARG;
  // The walk must not carry the position past the largest file offset.
  uint64_t position = s->pageOffset + s->inPage;
  if (length > kMaxOffset - position) return TORSACORE_E_IO;
  return TORSACORE_OK;
}

int64_t opRead(TorsaCore_Stream* st, void* buffer, uint64_t length) {
  return fio_pageRead(reinterpret_cast<TorsaCore_Page_Stream*>(st), buffer, length);
}
int64_t opWrite(TorsaCore_Stream* st, const void* data, uint64_t length) {
  return fio_pageWrite(reinterpret_cast<TorsaCore_Page_Stream*>(st), data, length);
}
TorsaCore_Result opSeek(TorsaCore_Stream* st, int64_t offset, int32_t whence) {
  return fio_pageSeek(reinterpret_cast<TorsaCore_Page_Stream*>(st), offset, whence);
}
TorsaCore_Result opFlush(TorsaCore_Stream* st, int32_t /*flag*/) {
  return fio_pageFlush(reinterpret_cast<TorsaCore_Page_Stream*>(st));
}

const TorsaCore_Stream_Ops kPageOps = {opRead, opWrite, opSeek, opFlush};

}  // namespace

TorsaCore_Result fio_pageOpen(TorsaCore_Page_Stream* s, const char* path, int32_t flags, int32_t pageShift) {
  if (s == nullptr) return TORSACORE_E_BAD_ARG;
  memset(s, 0, sizeof *s);
  s->stream.ops = &kPageOps;
  s->fd = -1;
  if (path == nullptr || pageShift < 0 || pageShift > 30 || (flags & O_APPEND) != 0)
    return TORSACORE_E_BAD_ARG;

  int fd = open(path, flags | O_CLOEXEC, 0666);
  if (fd < 0) return TORSACORE_E_NOT_FOUND;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return TORSACORE_E_NOT_FOUND;
  }
  uint64_t pageSize = uint64_t{1} << pageShift;
  uint8_t* page = static_cast<uint8_t*>(calloc(1, pageSize));
  if (page == nullptr) {
    close(fd);
    return TORSACORE_E_NO_RECORD;
  }
  s->fd = fd;
  s->pageShift = pageShift;
  s->page = page;
  s->pageSize = pageSize;
  s->pageState = FIO_PAGE_NOT_LOADED;
  s->fileEnd = st.st_size < 0 ? 0 : static_cast<uint64_t>(st.st_size);
  return TORSACORE_OK;
}

TorsaCore_Result fio_pageClose(TorsaCore_Page_Stream* s) {
  if (s == nullptr) return TORSACORE_E_BAD_ARG;
  if (!isOpen(s)) return TORSACORE_E_NOT_READY;
  TorsaCore_Result r = fio_pageWriteBack(s);
  if (close(s->fd) != 0 && r == TORSACORE_OK) r = TORSACORE_E_IO;
  free(s->page);
  s->page = nullptr;
  s->fd = -1;
  s->pageState = FIO_PAGE_NOT_LOADED;
  return r;
}

int64_t fio_pageRead(TorsaCore_Page_Stream* s, void* buffer, uint64_t length) {
  TorsaCore_Result r = checkTransfer(s, buffer, length);
  if (r == TORSACORE_TRUE) return 0;
  if (r != TORSACORE_OK) return r;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint64_t done = 0;
  while (done < length) {
    uint64_t chunk = s->pageSize - s->inPage;
    if (chunk > length - done) chunk = length - done;
    if (s->inPage == 0 && chunk == s->pageSize) {
      r = fio_pageReadWhole(s, out + done);
    } else {
      r = s->pageState == FIO_PAGE_NOT_LOADED ? fio_pageLoad(s) : TORSACORE_OK;
      if (r == TORSACORE_OK) memcpy(out + done, s->page + s->inPage, chunk);
    }
    if (r == TORSACORE_OK) r = advance(s, chunk);
    if (r != TORSACORE_OK) return r;
    done += chunk;
  }
  return static_cast<int64_t>(done);
}

int64_t fio_pageWrite(TorsaCore_Page_Stream* s, const void* data, uint64_t length) {
  TorsaCore_Result r = checkTransfer(s, data, length);
  if (r == TORSACORE_TRUE) return 0;
  if (r != TORSACORE_OK) return r;
  const uint8_t* in = static_cast<const uint8_t*>(data);
  uint64_t done = 0;
  while (done < length) {
    uint64_t chunk = s->pageSize - s->inPage;
    if (chunk > length - done) chunk = length - done;
    if (s->inPage == 0 && chunk == s->pageSize) {
      r = fio_pageWriteWhole(s, in + done);
    } else {
      r = s->pageState == FIO_PAGE_NOT_LOADED ? fio_pageLoad(s) : TORSACORE_OK;
      if (r == TORSACORE_OK) {
        memcpy(s->page + s->inPage, in + done, chunk);
        s->pageState = FIO_PAGE_DIRTY;
        uint64_t end = s->pageOffset + s->inPage + chunk;
        if (end > s->fileEnd) s->fileEnd = end;
      }
    }
    if (r == TORSACORE_OK) r = advance(s, chunk);
    if (r != TORSACORE_OK) return r;
    done += chunk;
  }
  return static_cast<int64_t>(length);
}

TorsaCore_Result fio_pageSeek(TorsaCore_Page_Stream* s, int64_t offset, int32_t whence) {
  if (!isOpen(s)) return TORSACORE_E_NOT_READY;
  int64_t target = offset;
  if (whence == TORSACORE_SEEK_CUR) {
    int64_t current = static_cast<int64_t>(s->pageOffset + s->inPage);
    if (offset > 0 && offset > INT64_MAX - current) return TORSACORE_E_IO;
    target = current + offset;
  }
  if (target < 0) return TORSACORE_E_IO;
  return goToPosition(s, static_cast<uint64_t>(target));
}

TorsaCore_Result fio_pageFlush(TorsaCore_Page_Stream* s) {
  if (!isOpen(s)) return TORSACORE_E_NOT_READY;
  return fio_pageWriteBack(s);
}

TorsaCore_Result fio_pageSetPosition(TorsaCore_Page_Stream* s, uint64_t position) {
  if (!isOpen(s)) return TORSACORE_E_NOT_READY;
  return goToPosition(s, position);
}

TorsaCore_Result fio_pageWriteBack(TorsaCore_Page_Stream* s) {
  if (!isOpen(s)) return TORSACORE_E_NOT_READY;
  if (s->pageState != FIO_PAGE_DIRTY) return TORSACORE_OK;
  // Only up to the end of the file: the zeros that fill the rest of the
  // buffer are not the file's.
  uint64_t length = s->fileEnd - s->pageOffset;
  if (length > s->pageSize) length = s->pageSize;
  TorsaCore_Result r = writeFrom(s, s->page, length);
  if (r != TORSACORE_OK) return r;
  s->pageState = FIO_PAGE_CLEAN;
  return TORSACORE_OK;
}

TorsaCore_Result fio_pageLoad(TorsaCore_Page_Stream* s) {
  TorsaCore_Result r = fio_pageWriteBack(s);
  if (r != TORSACORE_OK) return r;
  s->pageState = FIO_PAGE_NOT_LOADED;
  r = readPageInto(s, s->page);
  if (r != TORSACORE_OK) return r;
  s->pageState = FIO_PAGE_CLEAN;
  return TORSACORE_OK;
}

TorsaCore_Result fio_pageReadWhole(TorsaCore_Page_Stream* s, void* buffer) {
  if (buffer == nullptr) return TORSACORE_E_BAD_ARG;
  TorsaCore_Result r = fio_pageWriteBack(s);
  if (r != TORSACORE_OK) return r;
  r = readPageInto(s, static_cast<uint8_t*>(buffer));
  if (r != TORSACORE_OK) return r;
  s->pageState = FIO_PAGE_NOT_LOADED;
  return TORSACORE_OK;
}

TorsaCore_Result fio_pageWriteWhole(TorsaCore_Page_Stream* s, const void* data) {
  if (!isOpen(s)) return TORSACORE_E_NOT_READY;
  if (data == nullptr) return TORSACORE_E_BAD_ARG;
  TorsaCore_Result r = writeFrom(s, static_cast<const uint8_t*>(data), s->pageSize);
  if (r != TORSACORE_OK) return r;
  // The file now holds the whole page, so whatever the buffer held for it,
  // dirty or not, is stale.
  s->pageState = FIO_PAGE_NOT_LOADED;
  return TORSACORE_OK;
}
