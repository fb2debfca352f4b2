// The byte images of the signal flow that hosts store in their presets and
// state: the 458-byte record of one position, the 9,164-byte image of one
// DSP and the 18,332-byte preset image. The layouts are fixed: every integer
// little-endian, floats IEEE single precision, every field byte-packed.
//
// The records here are plain decoded forms; the readers and writers move
// them to and from the bytes field by field.
//
// Parameter list (218 bytes): uint8 count (0..27); uint8 parameter count
// (the first entries are parameters, the rest settings values); 27 entries
// of {int32 type (1 bool, 2 int, 3 float, 0 empty); 4-byte value}.
//
// Position record (458 bytes): int32 location kind at 0 (8 nothing there),
// int32 favourite at 4, then by kind:
//   6 block slot: uint8 dual 8; int32 primary index 9; int32 secondary index
//     13; int32 catalog kind 17; uint8 enabled 21; list 22; list 240 (for an
//     impulse-response model, catalog kinds 19..21, its name instead);
//   7 looper: int32 catalog index 8; int32 catalog kind (22) 12; uint8
//     enabled 16; list 17;
//   0..3 path input or output: int32 source or sink 8; list 12 (written
//     only when the source or sink is not 0); kinds 2 and 3 also the split or join
//     part at 230 and its present byte at 457;
//   4, 5 split or join: the part at 8.
// Split or join part (227 bytes): int32 catalog index 0; int32 position 4
// (slot mod 16 + 1, 0 for none); list 8; uint8 enabled 226.
// DSP image: int32 topology at 0, then the 20 position records from 4.
// Preset image: DSP 0's image at 0, DSP 1's at 9,164, float32 tempo at 18,328.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

enum {
  IMAGE_LIST_BYTES = 218,
  IMAGE_LIST_ENTRIES = 27,
  IMAGE_BRANCH_BYTES = 227,
  IMAGE_RECORD_BYTES = 458,
  IMAGE_DSP_RECORDS = 20,
  IMAGE_DSP_BYTES = 4 + IMAGE_DSP_RECORDS * IMAGE_RECORD_BYTES,  // 9,164
  IMAGE_PRESET_TEMPO_AT = 2 * IMAGE_DSP_BYTES,                   // 18,328
  IMAGE_PRESET_BYTES = IMAGE_PRESET_TEMPO_AT + 4,                // 18,332
  IMAGE_NAME_BYTES = IMAGE_LIST_BYTES,  // an impulse-response name, its terminator included
  IMAGE_BRANCH_POSITIONS = 10,          // a split or join position is 0..9
  IMAGE_LOOPER_KIND = 22,
};

enum {
  IMAGE_KIND_INPUT = 0,
  IMAGE_KIND_OUTPUT = 1,
  IMAGE_KIND_INPUT_B = 2,
  IMAGE_KIND_OUTPUT_B = 3,
  IMAGE_KIND_SPLIT = 4,
  IMAGE_KIND_JOIN = 5,
  IMAGE_KIND_SLOT = 6,
  IMAGE_KIND_LOOPER = 7,
  IMAGE_KIND_EMPTY = 8,
};

// One list entry: its type and the 32-bit word of its value (a bool in the
// low byte, which the bytes hold first).
struct TorsaCore_Image_Entry {
  int32_t type;
  uint32_t bits;
};

struct TorsaCore_Image_List {
  uint8_t count;        // 0..27
  uint8_t paramCount;   // the first this many are parameters, the rest settings
  TorsaCore_Image_Entry entries[IMAGE_LIST_ENTRIES];
};

struct TorsaCore_Image_Branch {
  int32_t catalogIndex;
  int32_t position;  // 0..9
  TorsaCore_Image_List list;
  uint8_t enabled;
};

struct TorsaCore_Image_Record {
  int32_t kind;       // IMAGE_KIND_*
  int32_t favourite;  // -1 but for block slots
  // Block slots (6) and the looper (7; primaryIndex is its catalog index).
  uint8_t dual;
  int32_t primaryIndex;
  int32_t secondaryIndex;
  int32_t catalogKind;
  uint8_t enabled;
  // Slots: the lists of both halves; the looper and paths: lists[0].
  TorsaCore_Image_List lists[2];
  char irName[IMAGE_NAME_BYTES];  // slots of catalog kinds 19..21, in place of lists[1]
  // Paths (0..3): the source or sink; path B ends (2, 3) also their branch.
  int32_t io;
  // Path B ends, the split (4) and the join (5).
  TorsaCore_Image_Branch branch;
  uint8_t branchPresent;  // path B ends
};

struct TorsaCore_Image_Dsp {
  int32_t topology;
  TorsaCore_Image_Record records[IMAGE_DSP_RECORDS];
};

struct TorsaCore_Image_Preset {
  TorsaCore_Image_Dsp dsps[2];
  float tempo;
};

// -> true for the catalog kinds whose second list area holds a name
bool image_isIrKind(int32_t catalogKind);

// Writers: -> 0, -47 for a record kind outside 0..8, a branch position
// outside 0..9 or a list count above 27 (-42). The whole image is written;
// bytes no field covers are 0.
TorsaCore_Result image_writeRecord(const TorsaCore_Image_Record* record, uint8_t* out, int32_t size);
TorsaCore_Result image_writeDsp(const TorsaCore_Image_Dsp* dsp, uint8_t* out, int32_t size);
TorsaCore_Result image_writePreset(const TorsaCore_Image_Preset* preset, uint8_t* out, int32_t size);

// Readers: -> 0; -42 for a size below the image's or a list count above 27;
// -47 for a record kind outside 0..8 or a branch position outside 0..9; -3
// for null pointers. Names are copied bounded to their field, always
// terminated. The record is cleared first.
TorsaCore_Result image_readRecord(const uint8_t* in, int32_t size, TorsaCore_Image_Record* record);
TorsaCore_Result image_readDsp(const uint8_t* in, int32_t size, TorsaCore_Image_Dsp* dsp);
TorsaCore_Result image_readPreset(const uint8_t* in, int32_t size, TorsaCore_Image_Preset* preset);

// The record a DSP-relative slot 0..15 goes to: 0..7 into records 1..8,
// 8..15 into 11..18. Absolute slots 16..31 give the same records. -> -1 for
// a slot outside 0..31.
int32_t image_recordOfSlot(int32_t slot);

// The order in which the 20 records of a DSP image are applied: path A's
// input and output, path B's slots, path B's input and output, path A's slots.
extern const int32_t image_applyOrder[IMAGE_DSP_RECORDS];

// -> whether a record of that kind may be applied at a location of that
// kind: inputs and the split take 0, 2 and 4; outputs and the join 1, 3 and
// 5; slots 6 and 7; an empty location only 8.
bool image_kindFitsLocation(int32_t locationKind, int32_t recordKind);
