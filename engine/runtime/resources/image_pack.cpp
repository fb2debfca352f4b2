#include "engine/runtime/resources/image_pack.h"

#include "engine/runtime/resources/resource_format.h"
#include "engine/runtime/resources/resource_stream.h"

TorsaCore_Result res_openImagePack(TorsaCore_Image_Pack* pack, TorsaCore_Stream* stream) {
  if (pack == nullptr || stream == nullptr) return TORSACORE_E_BAD_ARG;
  pack->stream = stream;
  pack->entryCount = 0;
  pack->indexWords = 0;
  pack->word4 = 0;
  pack->length = 0;
  uint64_t length = 0;
  TorsaCore_Result r = res_streamLength(stream, &length);
  if (r < 0) return r;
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

TorsaCore_Result res_getPackEntry(TorsaCore_Image_Pack* pack, uint32_t n, TorsaCore_Stream** outStream,
                                  uint32_t* outWords) {
  if (pack == nullptr || pack->stream == nullptr || outStream == nullptr || outWords == nullptr) {
    return TORSACORE_E_BAD_ARG;
  }
  if (n >= pack->entryCount) return TORSACORE_E_BAD_ARG;
  uint8_t bytes[TORSACORE_PACK_ENTRY_BYTES];
  uint64_t at = (static_cast<uint64_t>(pack->indexWords) + 2 * static_cast<uint64_t>(n)) * 4;
  TorsaCore_Result r = res_readRecordAt(pack->stream, pack->length, at, bytes, sizeof bytes);
  if (r < 0) return r;
  TorsaCore_Pack_Entry e;
  res_decodePackEntry(bytes, &e);
  uint64_t offset = static_cast<uint64_t>(e.offsetWords) * 4;
  if (!res_rangeFits(pack->length, offset, static_cast<uint64_t>(e.sizeWords) * 4)) {
    return TORSACORE_E_SHORT_READ;
  }
  r = pack->stream->ops->seek(pack->stream, static_cast<int64_t>(offset), TORSACORE_SEEK_SET);
  if (r < 0) return r;
  *outStream = pack->stream;
  *outWords = e.sizeWords;
  return TORSACORE_OK;
}
