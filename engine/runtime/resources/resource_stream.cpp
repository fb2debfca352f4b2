#include "engine/runtime/resources/resource_stream.h"

#include "engine/runtime/os/os_mutex.h"

namespace {

TorsaCore_Mutex* streamLock() {
  // Made on first use, once, whichever thread gets there first.
  static TorsaCore_Mutex* lock = [] {
    static TorsaCore_Mutex m;
    os_mutexInit(&m);
    return &m;
  }();
  return lock;
}

// Holds the stream lock for one scope.
struct StreamHold {
  StreamHold() { res_lockStreams(); }
  ~StreamHold() { res_unlockStreams(); }
  StreamHold(const StreamHold&) = delete;
  StreamHold& operator=(const StreamHold&) = delete;
};

// -> 1 when a byte exists at position, 0 when the stream ends before it,
// or a negative stream error.
TorsaCore_Result byteAt(TorsaCore_Stream* stream, uint64_t position) {
  TorsaCore_Result r = stream->ops->seek(stream, static_cast<int64_t>(position), TORSACORE_SEEK_SET);
  // A stream may refuse to seek past its end rather than read nothing there.
  if (r < 0) return position == 0 ? r : 0;
  uint8_t byte;
  int64_t got = stream->ops->read(stream, &byte, 1);
  if (got < 0) return static_cast<TorsaCore_Result>(got);
  return got > 0 ? 1 : 0;
}

}  // namespace

void res_lockStreams(void) { os_mutexLock(streamLock()); }

void res_unlockStreams(void) { os_mutexUnlock(streamLock()); }

bool res_rangeFits(uint64_t length, uint64_t offset, uint64_t bytes) {
  return offset <= length && bytes <= length - offset;
}

TorsaCore_Result res_streamLength(TorsaCore_Stream* stream, uint64_t* out) {
  if (stream == nullptr || out == nullptr) return TORSACORE_E_BAD_ARG;
  StreamHold hold;
  // Grow a probe until it finds the end, then halve the gap: the length is
  // the first position that holds no byte.
  uint64_t have = 0;   // every position below have holds a byte
  uint64_t probe = 0;  // candidate position
  uint64_t end = 0;    // a position known to hold no byte
  for (;;) {
    TorsaCore_Result r = byteAt(stream, probe);
    if (r < 0) return r;
    if (r == 0) {
      end = probe;
      break;
    }
    have = probe + 1;
    if (probe >= (UINT64_C(1) << 62)) return TORSACORE_E_IO;
    probe = probe * 2 + 1;
  }
  while (have < end) {
    uint64_t mid = have + (end - have) / 2;
    TorsaCore_Result r = byteAt(stream, mid);
    if (r < 0) return r;
    if (r > 0) {
      have = mid + 1;
    } else {
      end = mid;
    }
  }
  *out = end;
  return TORSACORE_OK;
}

TorsaCore_Result res_readRecordAt(TorsaCore_Stream* stream, uint64_t length, uint64_t offset, void* out,
                                  uint64_t bytes) {
  if (stream == nullptr || out == nullptr) return TORSACORE_E_BAD_ARG;
  if (!res_rangeFits(length, offset, bytes) || offset > static_cast<uint64_t>(INT64_MAX)) {
    return TORSACORE_E_SHORT_READ;
  }
  StreamHold hold;
  TorsaCore_Result r = stream->ops->seek(stream, static_cast<int64_t>(offset), TORSACORE_SEEK_SET);
  if (r < 0) return r;
  // A stream may hand out less than asked per call; only 0 is the end.
  uint8_t* to = static_cast<uint8_t*>(out);
  uint64_t done = 0;
  while (done < bytes) {
    int64_t got = stream->ops->read(stream, to + done, bytes - done);
    if (got < 0) return static_cast<TorsaCore_Result>(got);
    if (got == 0) return TORSACORE_E_SHORT_READ;
    done += static_cast<uint64_t>(got);
  }
  return TORSACORE_OK;
}

TorsaCore_Result res_readEntryRun(TorsaCore_Stream* stream, uint64_t length, uint64_t table, uint64_t first,
                                  uint64_t count, uint64_t entryBytes, void* out) {
  // Entry counts and sizes come from the stream: keep the products in range.
  if (entryBytes != 0 && (first > length / entryBytes || count > length / entryBytes)) {
    return TORSACORE_E_SHORT_READ;
  }
  return res_readRecordAt(stream, length, table + first * entryBytes, out, count * entryBytes);
}
