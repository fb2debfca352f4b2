/*
 * Opens a pack of images and gives access to its entries in two ways: by positioning the pack's
 * own stream, or through a window that acts as a stream over one entry. Both ways first read the
 * entry's index row and check its data range. A window keeps its own position and touches the base
 * stream only while reading, under the stream lock. The pack must have been opened before either
 * is used.
 */
#include "engine/runtime/resources/image_pack.h"

#include "engine/runtime/resources/resource_format.h"
#include "engine/runtime/resources/resource_stream.h"

TorsaCore_Result res_openImagePack(TorsaCore_Image_Pack* pack, TorsaCore_Stream* stream) {
  if (pack == nullptr || stream == nullptr) return TORSACORE_E_BAD_ARG;
  pack->stream = stream;
  // Cleared before anything can fail, so a pack that did not open has no entries and every n is
  // refused.
  pack->entryCount = 0;
  pack->indexWords = 0;
  pack->word4 = 0;
  pack->length = 0;
  uint64_t length = 0;
  TorsaCore_Result r = res_streamLength(stream, &length);
  if (r < 0) return r;
  // Zeroed because the first decode walks the whole header while only four bytes have been read.
  uint8_t bytes[TORSACORE_PACK_HEADER_BYTES] = {};
  // The magic is judged on its own, so that a short file of another kind is
  // still reported as the wrong kind.
  r = res_readRecordAt(stream, length, 0, bytes, 4);
  if (r < 0) return r;
  TorsaCore_Pack_Header h;
  res_decodePackHeader(bytes, &h);
  if (h.magic != TORSACORE_PACK_MAGIC) return TORSACORE_E_BAD_MAGIC;
  r = res_readRecordAt(stream, length, 0, bytes, sizeof bytes);
  if (r < 0) return r;
  res_decodePackHeader(bytes, &h);
  // The index position is in words. With indexWords 6 and 10 entries of two words, the index
  // covers bytes 24 to 103.
  if (!res_rangeFits(length, static_cast<uint64_t>(h.indexWords) * 4,
                     static_cast<uint64_t>(h.entryCount) * TORSACORE_PACK_ENTRY_BYTES)) {
    return TORSACORE_E_SHORT_READ;
  }
  pack->entryCount = h.entryCount;
  pack->indexWords = h.indexWords;
  pack->word4 = h.word4;
  pack->length = length;
  return TORSACORE_OK;
}

namespace {

// Entry n's place in the stream, checked against the stream's length.
TorsaCore_Result locateEntry(TorsaCore_Image_Pack* pack, uint32_t n, uint64_t* outOffset, uint32_t* outWords) {
  if (n >= pack->entryCount) return TORSACORE_E_BAD_ARG;
  uint8_t bytes[TORSACORE_PACK_ENTRY_BYTES];
  // Two words per entry: indexWords 6 and n 3 give (6 + 2 x 3) x 4 = byte 48.
  uint64_t at = (static_cast<uint64_t>(pack->indexWords) + 2 * static_cast<uint64_t>(n)) * 4;
  TorsaCore_Result r = res_readRecordAt(pack->stream, pack->length, at, bytes, sizeof bytes);
  if (r < 0) return r;
  TorsaCore_Pack_Entry e;
  res_decodePackEntry(bytes, &e);
  uint64_t offset = static_cast<uint64_t>(e.offsetWords) * 4;
  // windowRead does not compare with the base stream's length, so it relies on this check.
  if (!res_rangeFits(pack->length, offset, static_cast<uint64_t>(e.sizeWords) * 4)) {
    return TORSACORE_E_SHORT_READ;
  }
  *outOffset = offset;
  *outWords = e.sizeWords;
  return TORSACORE_OK;
}

TorsaCore_Pack_Window* windowOf(TorsaCore_Stream* s) { return reinterpret_cast<TorsaCore_Pack_Window*>(s); }

int64_t windowRead(TorsaCore_Stream* s, void* buffer, uint64_t length) {
  TorsaCore_Pack_Window* w = windowOf(s);
  if (w->position >= w->size) return 0;
  uint64_t want = w->size - w->position;
  // Clamped to the entry's end: size 100, position 90 and length 64 read 10 bytes.
  if (want > length) want = length;
  uint64_t at = w->offset + w->position;
  res_lockStreams();
  // A failed seek skips the read, and its error becomes the result.
  int64_t got = w->base->ops->seek(w->base, static_cast<int64_t>(at), TORSACORE_SEEK_SET);
  if (got >= 0) got = w->base->ops->read(w->base, buffer, want);
  res_unlockStreams();
  // Advances by what actually arrived, so a short read resumes correctly. The position is outside
  // the lock, so one window must not be read by two threads at once.
  if (got > 0) w->position += static_cast<uint64_t>(got);
  return got;
}

int64_t windowWrite(TorsaCore_Stream*, const void*, uint64_t) { return TORSACORE_E_UNSUPPORTED; }

TorsaCore_Result windowSeek(TorsaCore_Stream* s, int64_t offset, int32_t whence) {
  TorsaCore_Pack_Window* w = windowOf(s);
  int64_t from = whence == TORSACORE_SEEK_CUR ? static_cast<int64_t>(w->position) : 0;
  if (whence != TORSACORE_SEEK_SET && whence != TORSACORE_SEEK_CUR) return TORSACORE_E_BAD_ARG;
  // Written without adding offset first, which could overflow. With size 100 and position 40, a
  // relative seek accepts -40 to 60; landing on the end is allowed, and the next read returns 0.
  if (offset < -from || offset > static_cast<int64_t>(w->size) - from) return TORSACORE_E_IO;
  w->position = static_cast<uint64_t>(from + offset);
  return TORSACORE_OK;
}

TorsaCore_Result windowFlush(TorsaCore_Stream*, int32_t) { return TORSACORE_OK; }

const TorsaCore_Stream_Ops kWindowOps = {windowRead, windowWrite, windowSeek, windowFlush};

}  // namespace

TorsaCore_Result res_getPackEntry(TorsaCore_Image_Pack* pack, uint32_t n, TorsaCore_Stream** outStream,
                                  uint32_t* outWords) {
  if (pack == nullptr || pack->stream == nullptr || outStream == nullptr || outWords == nullptr) {
    return TORSACORE_E_BAD_ARG;
  }
  uint64_t offset = 0;
  uint32_t words = 0;
  TorsaCore_Result r = locateEntry(pack, n, &offset, &words);
  if (r < 0) return r;
  r = pack->stream->ops->seek(pack->stream, static_cast<int64_t>(offset), TORSACORE_SEEK_SET);
  if (r < 0) return r;
  *outStream = pack->stream;
  *outWords = words;
  return TORSACORE_OK;
}

TorsaCore_Result res_openPackWindow(TorsaCore_Image_Pack* pack, uint32_t n, TorsaCore_Pack_Window* window,
                                    uint32_t* outWords) {
  if (pack == nullptr || pack->stream == nullptr || window == nullptr || outWords == nullptr) {
    return TORSACORE_E_BAD_ARG;
  }
  uint64_t offset = 0;
  uint32_t words = 0;
  TorsaCore_Result r = locateEntry(pack, n, &offset, &words);
  if (r < 0) return r;
  window->stream.ops = &kWindowOps;
  // The window borrows the stream, not the pack: the stream must outlive the window, the pack need
  // not.
  window->base = pack->stream;
  window->offset = offset;
  window->size = static_cast<uint64_t>(words) * 4;
  window->position = 0;
  *outWords = words;
  return TORSACORE_OK;
}
