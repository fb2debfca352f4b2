// An engine stream over bytes in memory, for tests that hand the engine
// resource streams. It can refuse seeks past its end and hand out reads in
// small pieces, as some host streams do.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/interface/torsacore.h"

struct MemoryStream {
  TorsaCore_Stream stream;  // ops first: &s.stream is the engine stream
  std::vector<uint8_t> bytes;
  uint64_t position = 0;
  uint64_t maxRead = UINT64_MAX;  // the most one read hands out
  bool refuseSeekPastEnd = false;
  int reads = 0;

  explicit MemoryStream(std::vector<uint8_t> data = {}) : bytes(std::move(data)) { stream.ops = &kOps; }
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  TorsaCore_Stream* get() { return &stream; }

 private:
  static MemoryStream* of(TorsaCore_Stream* s) { return reinterpret_cast<MemoryStream*>(s); }

  static int64_t read(TorsaCore_Stream* s, void* buffer, uint64_t length) {
    MemoryStream* m = of(s);
    ++m->reads;
    if (m->position >= m->bytes.size()) return 0;
    uint64_t n = m->bytes.size() - m->position;
    if (n > length) n = length;
    if (n > m->maxRead) n = m->maxRead;
    std::memcpy(buffer, m->bytes.data() + m->position, n);
    m->position += n;
    return static_cast<int64_t>(n);
  }
  static int64_t write(TorsaCore_Stream*, const void*, uint64_t) { return TORSACORE_E_UNSUPPORTED; }
  static TorsaCore_Result seek(TorsaCore_Stream* s, int64_t offset, int32_t whence) {
    MemoryStream* m = of(s);
    int64_t target = whence == TORSACORE_SEEK_CUR ? static_cast<int64_t>(m->position) + offset : offset;
    if (target < 0) return TORSACORE_E_IO;
    if (m->refuseSeekPastEnd && static_cast<uint64_t>(target) > m->bytes.size()) return TORSACORE_E_IO;
    m->position = static_cast<uint64_t>(target);
    return TORSACORE_OK;
  }
  static TorsaCore_Result flush(TorsaCore_Stream*, int32_t) { return TORSACORE_OK; }

  static constexpr TorsaCore_Stream_Ops kOps = {read, write, seek, flush};
};
