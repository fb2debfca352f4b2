// probe copy SRC DST [stdio|page]
//
// Copies SRC to DST through the engine's streams so that outside tools can
// compare the two files: SRC is read through the stdio stream (the default)
// or a page-buffered stream, in odd-sized chunks, and DST is written through
// a page-buffered stream. argv[0] is the subcommand's own name.
#include <fcntl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/runtime/os/file_stream.h"
#include "engine/runtime/os/page_stream.h"
#include "engine/runtime/os/path.h"

namespace {

constexpr int32_t kPageShift = 12;
// Odd sizes so that chunks straddle pages, plus whole and multi-page ones so
// that the straight-to-file page transfers run too.
constexpr uint64_t kChunks[] = {1, 7, 4093, 4096, 4097, 12289, 333, 65537, 8191};

int fail(const char* what, int64_t code) {
  fprintf(stderr, "copy: %s failed (%lld)\n", what, static_cast<long long>(code));
  return 1;
}

}  // namespace

int probe_copy(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && strcmp(argv[3], "stdio") != 0 && strcmp(argv[3], "page") != 0)) {
    fprintf(stderr, "usage: copy SRC DST [stdio|page]\n");
    return 2;
  }
  const char* src = argv[1];
  const char* dst = argv[2];
  const bool pageReader = argc == 4 && strcmp(argv[3], "page") == 0;

  TorsaCore_File_Stream stdioIn{};
  TorsaCore_Page_Stream pageIn{};
  TorsaCore_Stream* in = nullptr;
  uint64_t remaining = 0;  // the page reader reads zeros past the end, so it needs the size
  if (pageReader) {
    TorsaCore_File_Status st;
    TorsaCore_Result r = fio_status(src, &st);
    if (r != TORSACORE_OK) return fail("status of SRC", r);
    remaining = st.size;
    r = fio_pageOpen(&pageIn, src, O_RDONLY, kPageShift);
    if (r != TORSACORE_OK) return fail("opening SRC", r);
    in = &pageIn.stream;
  } else {
    TorsaCore_Result r = fio_openStdio(&stdioIn, src);
    if (r != TORSACORE_OK) return fail("opening SRC", r);
    in = &stdioIn.stream;
  }

  TorsaCore_Page_Stream out{};
  TorsaCore_Result r = fio_pageOpen(&out, dst, O_RDWR | O_CREAT | O_TRUNC, kPageShift);
  if (r != TORSACORE_OK) return fail("opening DST", r);

  std::vector<uint8_t> buffer(65537);
  int status = 0;
  for (size_t turn = 0;; ++turn) {
    uint64_t want = kChunks[turn % (sizeof kChunks / sizeof kChunks[0])];
    if (pageReader && want > remaining) want = remaining;
    if (want == 0) break;
    int64_t got = in->ops->read(in, buffer.data(), want);
    if (got < 0) {
      status = fail("reading SRC", got);
      break;
    }
    if (got == 0) break;
    int64_t put = out.stream.ops->write(&out.stream, buffer.data(), static_cast<uint64_t>(got));
    if (put != got) {
      status = fail("writing DST", put);
      break;
    }
    if (pageReader) remaining -= static_cast<uint64_t>(got);
  }

  r = out.stream.ops->flush(&out.stream, 0);
  if (r != TORSACORE_OK && status == 0) status = fail("flushing DST", r);
  r = fio_pageClose(&out);
  if (r != TORSACORE_OK && status == 0) status = fail("closing DST", r);
  r = pageReader ? fio_pageClose(&pageIn) : fio_close(&stdioIn);
  if (r != TORSACORE_OK && status == 0) status = fail("closing SRC", r);
  return status;
}
