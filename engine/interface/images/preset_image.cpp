// Field-by-field readers and writers of the flow's byte images.
#include "engine/interface/images/preset_image.h"

#include <bit>
#include <cstring>

namespace {

// Lowest byte first on any host: 0x01020304 is stored as 04 03 02 01. Writing byte by byte also
// allows the unaligned offsets of the records, such as 9 and 13.
void putU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void putI32(uint8_t* p, int32_t v) { putU32(p, static_cast<uint32_t>(v)); }
uint32_t getU32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift; a top byte of 0x80 or more would otherwise
  // be shifted into the sign of an int.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
int32_t getI32(const uint8_t* p) { return static_cast<int32_t>(getU32(p)); }

// Used by the writer alone: a path with source or sink 0 gets an empty list in the image.
bool hasList(int32_t io) { return io != 0; }
bool isPath(int32_t kind) { return kind >= IMAGE_KIND_INPUT && kind <= IMAGE_KIND_OUTPUT_B; }
bool isPathB(int32_t kind) { return kind == IMAGE_KIND_INPUT_B || kind == IMAGE_KIND_OUTPUT_B; }
bool isBranch(int32_t kind) { return kind == IMAGE_KIND_SPLIT || kind == IMAGE_KIND_JOIN; }

// The entries past the count are written as zero whatever the record holds,
// so that an image never carries stale values.
TorsaCore_Result writeList(const TorsaCore_Image_List& list, uint8_t* out) {
  // Checked first, so a refused list writes nothing and the entries are never read past their
  // array.
  if (list.count > IMAGE_LIST_ENTRIES) return TORSACORE_E_TOO_LONG;
  out[0] = list.count;
  out[1] = list.paramCount;
  // Entry k takes eight bytes from 2 + 8 * k, so a full list of 27 entries is 2 + 27 * 8 = 218
  // bytes long. The bytes after the count are zero because image_writeRecord clears the whole
  // record beforehand.
  for (int32_t k = 0; k < list.count; ++k) {
    putI32(out + 2 + 8 * k, list.entries[k].type);
    putU32(out + 6 + 8 * k, list.entries[k].bits);
  }
  return TORSACORE_OK;
}

TorsaCore_Result readList(const uint8_t* in, TorsaCore_Image_List* list) {
  // The count byte can be as high as 255, so it is checked before it bounds the loop that fills
  // the fixed array.
  if (in[0] > IMAGE_LIST_ENTRIES) return TORSACORE_E_TOO_LONG;
  list->count = in[0];
  list->paramCount = in[1];
  for (int32_t k = 0; k < list->count; ++k) {
    list->entries[k].type = getI32(in + 2 + 8 * k);
    list->entries[k].bits = getU32(in + 6 + 8 * k);
  }
  return TORSACORE_OK;
}

TorsaCore_Result writeBranch(const TorsaCore_Image_Branch& branch, uint8_t* out) {
  if (branch.position < 0 || branch.position >= IMAGE_BRANCH_POSITIONS) return TORSACORE_E_BAD_KIND;
  putI32(out, branch.catalogIndex);
  putI32(out + 4, branch.position);
  // The list starts at 8 and is 218 bytes long when full, so the enabled byte follows it directly
  // at 226.
  out[226] = branch.enabled;
  return writeList(branch.list, out + 8);
}

TorsaCore_Result readBranch(const uint8_t* in, TorsaCore_Image_Branch* branch) {
  branch->catalogIndex = getI32(in);
  branch->position = getI32(in + 4);
  // The position is refused here, before the rest of the part is read, so a record read without
  // error holds one that applySplitOrJoinModel accepts.
  if (branch->position < 0 || branch->position >= IMAGE_BRANCH_POSITIONS) return TORSACORE_E_BAD_KIND;
  branch->enabled = in[226];
  return readList(in + 8, &branch->list);
}

// A name fills at most its field less one byte; the rest of the field is 0.
void writeName(const char* name, uint8_t* out) {
  size_t n = 0;
  while (n + 1 < IMAGE_NAME_BYTES && name[n] != '\0') ++n;
  // No end mark is copied; the zero after the name is already there from the cleared record.
  std::memcpy(out, name, n);
}

void readName(const uint8_t* in, char* name) {
  size_t n = 0;
  while (n + 1 < IMAGE_NAME_BYTES && in[n] != 0) ++n;
  std::memcpy(name, in, n);
  // The end mark is set here because the field in the image may be filled to its last byte without
  // one.
  name[n] = '\0';
}

}  // namespace

// For these kinds the record carries a name at the place where other blocks have their second
// list, so reader and writer must both decide by this test.
bool image_isIrKind(int32_t catalogKind) { return catalogKind >= 19 && catalogKind <= 21; }

TorsaCore_Result image_writeRecord(const TorsaCore_Image_Record* r, uint8_t* out, int32_t size) {
  if (r == nullptr || out == nullptr) return TORSACORE_E_BAD_ARG;
  // A larger buffer is accepted, and only its first IMAGE_RECORD_BYTES bytes are written.
  if (size < IMAGE_RECORD_BYTES) return TORSACORE_E_TOO_LONG;
  if (r->kind < IMAGE_KIND_INPUT || r->kind > IMAGE_KIND_EMPTY) return TORSACORE_E_BAD_KIND;
  // What a kind does not use stays zero, and the list and name writers rely on this for their
  // unused ends.
  std::memset(out, 0, IMAGE_RECORD_BYTES);
  putI32(out, r->kind);
  putI32(out + 4, r->favourite);
  TorsaCore_Result result = TORSACORE_OK;
  // The first list starts at 22 and may take 218 bytes, so the second list or the name begins at
  // 240.
  if (r->kind == IMAGE_KIND_SLOT) {
    out[8] = r->dual;
    putI32(out + 9, r->primaryIndex);
    putI32(out + 13, r->secondaryIndex);
    putI32(out + 17, r->catalogKind);
    out[21] = r->enabled;
    result = writeList(r->lists[0], out + 22);
    if (result == TORSACORE_OK) {
      if (image_isIrKind(r->catalogKind))
        writeName(r->irName, out + 240);
      else
        result = writeList(r->lists[1], out + 240);
    }
  } else if (r->kind == IMAGE_KIND_LOOPER) {
    // A looper has neither the dual flag nor a secondary index, so its fields stand closer
    // together than a slot's and its list starts at 17.
    putI32(out + 8, r->primaryIndex);
    putI32(out + 12, r->catalogKind);
    out[16] = r->enabled;
    result = writeList(r->lists[0], out + 17);
  } else if (isPath(r->kind)) {
    putI32(out + 8, r->io);
    if (hasList(r->io)) result = writeList(r->lists[0], out + 12);
    // Path B records hold the split or join part behind their own list: 12 + 218 = 230. The part
    // ends with its enabled byte at 230 + 226 = 456, and the present flag takes the last byte,
    // 457.
    if (result == TORSACORE_OK && isPathB(r->kind)) {
      result = writeBranch(r->branch, out + 230);
      out[457] = r->branchPresent;
    }
  } else if (isBranch(r->kind)) {
    result = writeBranch(r->branch, out + 8);
  }
  return result;
}

TorsaCore_Result image_readRecord(const uint8_t* in, int32_t size, TorsaCore_Image_Record* r) {
  if (in == nullptr || r == nullptr) return TORSACORE_E_BAD_ARG;
  if (size < IMAGE_RECORD_BYTES) return TORSACORE_E_TOO_LONG;
  // Fields that the record's kind does not carry come out as zero, and so do list entries past the
  // count.
  std::memset(r, 0, sizeof *r);
  r->kind = getI32(in);
  r->favourite = getI32(in + 4);
  if (r->kind < IMAGE_KIND_INPUT || r->kind > IMAGE_KIND_EMPTY) return TORSACORE_E_BAD_KIND;
  if (r->kind == IMAGE_KIND_SLOT) {
    r->dual = in[8];
    r->primaryIndex = getI32(in + 9);
    r->secondaryIndex = getI32(in + 13);
    r->catalogKind = getI32(in + 17);
    r->enabled = in[21];
    const TorsaCore_Result result = readList(in + 22, &r->lists[0]);
    if (result != TORSACORE_OK) return result;
    // The name takes the place of the second list, whose count stays 0 for these kinds.
    if (image_isIrKind(r->catalogKind)) {
      readName(in + 240, r->irName);
      return TORSACORE_OK;
    }
    return readList(in + 240, &r->lists[1]);
  }
  if (r->kind == IMAGE_KIND_LOOPER) {
    r->primaryIndex = getI32(in + 8);
    r->catalogKind = getI32(in + 12);
    r->enabled = in[16];
    return readList(in + 17, &r->lists[0]);
  }
  if (isPath(r->kind)) {
    // The list is read whatever the source or sink: applying a record sends
    // what its list holds, and an image made elsewhere may carry one.
    r->io = getI32(in + 8);
    const TorsaCore_Result result = readList(in + 12, &r->lists[0]);
    if (result != TORSACORE_OK) return result;
    if (!isPathB(r->kind)) return TORSACORE_OK;
    // The branch is read even when the flag is 0, since applyBranchEnd still uses its model and
    // list. Its position must therefore be in range in either case, or the whole record is
    // refused.
    r->branchPresent = in[457];
    return readBranch(in + 230, &r->branch);
  }
  if (isBranch(r->kind)) return readBranch(in + 8, &r->branch);
  // An empty record has only its kind and its favourite number.
  return TORSACORE_OK;
}

TorsaCore_Result image_writeDsp(const TorsaCore_Image_Dsp* dsp, uint8_t* out, int32_t size) {
  if (dsp == nullptr || out == nullptr) return TORSACORE_E_BAD_ARG;
  if (size < IMAGE_DSP_BYTES) return TORSACORE_E_TOO_LONG;
  putI32(out, dsp->topology);
  // Records follow the four topology bytes without gaps: record i starts at 4 + 458 * i, so record
  // 19 starts at 8706.
  for (int32_t i = 0; i < IMAGE_DSP_RECORDS; ++i) {
    const TorsaCore_Result r = image_writeRecord(&dsp->records[i], out + 4 + IMAGE_RECORD_BYTES * i, IMAGE_RECORD_BYTES);
    if (r != TORSACORE_OK) return r;
  }
  return TORSACORE_OK;
}

TorsaCore_Result image_readDsp(const uint8_t* in, int32_t size, TorsaCore_Image_Dsp* dsp) {
  if (in == nullptr || dsp == nullptr) return TORSACORE_E_BAD_ARG;
  if (size < IMAGE_DSP_BYTES) return TORSACORE_E_TOO_LONG;
  dsp->topology = getI32(in);
  for (int32_t i = 0; i < IMAGE_DSP_RECORDS; ++i) {
    // The first bad record ends the reading; the records before it are already filled, so the
    // result is usable only when 0 is returned.
    const TorsaCore_Result r = image_readRecord(in + 4 + IMAGE_RECORD_BYTES * i, IMAGE_RECORD_BYTES, &dsp->records[i]);
    if (r != TORSACORE_OK) return r;
  }
  return TORSACORE_OK;
}

TorsaCore_Result image_writePreset(const TorsaCore_Image_Preset* preset, uint8_t* out, int32_t size) {
  if (preset == nullptr || out == nullptr) return TORSACORE_E_BAD_ARG;
  if (size < IMAGE_PRESET_BYTES) return TORSACORE_E_TOO_LONG;
  for (int32_t d = 0; d < 2; ++d) {
    const TorsaCore_Result r = image_writeDsp(&preset->dsps[d], out + IMAGE_DSP_BYTES * d, IMAGE_DSP_BYTES);
    if (r != TORSACORE_OK) return r;
  }
  // The tempo is stored as the bit pattern of the float, not as a rounded number: 120.0 is
  // 0x42F00000, in the image 00 00 F0 42.
  putU32(out + IMAGE_PRESET_TEMPO_AT, std::bit_cast<uint32_t>(preset->tempo));
  return TORSACORE_OK;
}

TorsaCore_Result image_readPreset(const uint8_t* in, int32_t size, TorsaCore_Image_Preset* preset) {
  if (in == nullptr || preset == nullptr) return TORSACORE_E_BAD_ARG;
  if (size < IMAGE_PRESET_BYTES) return TORSACORE_E_TOO_LONG;
  for (int32_t d = 0; d < 2; ++d) {
    const TorsaCore_Result r = image_readDsp(in + IMAGE_DSP_BYTES * d, IMAGE_DSP_BYTES, &preset->dsps[d]);
    if (r != TORSACORE_OK) return r;
  }
  preset->tempo = std::bit_cast<float>(getU32(in + IMAGE_PRESET_TEMPO_AT));
  return TORSACORE_OK;
}

// Skips the records of the path ends: slots 0 to 7 give 1 to 8, and slots 8 to 15 give 11 to 18.
// The remainder brings DSP 1 to the same numbers, so slot 24 gives (24 + 6 + 1) % 20 = 11. A slot
// out of range gives -1, which must not be used as an index.
int32_t image_recordOfSlot(int32_t slot) {
  if (slot < 0 || slot >= 32) return -1;
  return (slot + 2 * (slot / 8) + 1) % IMAGE_DSP_RECORDS;
}

// Holds each record number once: path A's ends, path B's slots, path B's ends with split and join,
// then path A's slots. With path A's slots last, applyPathBRecord finds its partner slot empty
// when the flow starts out empty, and has no occupant to step around.
const int32_t image_applyOrder[IMAGE_DSP_RECORDS] = {0, 9, 11, 12, 13, 14, 15, 16, 17, 18, 10, 19, 1, 2, 3, 4, 5, 6, 7, 8};

// Sorts kinds into three families, the input side, the output side and the blocks, and accepts any
// pair within one. This is wider than what applyRecordAt can carry out: a split record fits an
// input here, but applying it there gives TORSACORE_E_BAD_KIND.
bool image_kindFitsLocation(int32_t locationKind, int32_t recordKind) {
  switch (locationKind) {
    case IMAGE_KIND_INPUT:
    case IMAGE_KIND_INPUT_B:
    case IMAGE_KIND_SPLIT:
      return recordKind == IMAGE_KIND_INPUT || recordKind == IMAGE_KIND_INPUT_B || recordKind == IMAGE_KIND_SPLIT;
    case IMAGE_KIND_OUTPUT:
    case IMAGE_KIND_OUTPUT_B:
    case IMAGE_KIND_JOIN:
      return recordKind == IMAGE_KIND_OUTPUT || recordKind == IMAGE_KIND_OUTPUT_B || recordKind == IMAGE_KIND_JOIN;
    case IMAGE_KIND_SLOT:
    case IMAGE_KIND_LOOPER:
      return recordKind == IMAGE_KIND_SLOT || recordKind == IMAGE_KIND_LOOPER;
    case IMAGE_KIND_EMPTY: return recordKind == IMAGE_KIND_EMPTY;
    default: return false;
  }
}
