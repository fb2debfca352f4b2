// A preset that uses every record layout, for the round trips and for the
// python decoder that reads its image (check_preset_image.py states the
// same values on its own).
#pragma once

#include <bit>
#include <cstring>

#include "engine/interface/images/preset_image.h"

inline TorsaCore_Image_List exampleList(uint8_t count, uint8_t paramCount, int32_t seed) {
  TorsaCore_Image_List list{};
  list.count = count;
  list.paramCount = paramCount;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t type = 1 + (k + seed) % 3;  // bool, int, float in turn
    list.entries[k].type = type;
    list.entries[k].bits = type == 1   ? static_cast<uint32_t>((k + seed) % 2)
                           : type == 2 ? static_cast<uint32_t>(-(seed * 100 + k))
                                       : std::bit_cast<uint32_t>(0.25f * static_cast<float>(seed + k));
  }
  return list;
}

inline TorsaCore_Image_Record emptyRecord() {
  TorsaCore_Image_Record r{};
  r.kind = IMAGE_KIND_EMPTY;
  r.favourite = -1;
  return r;
}

inline TorsaCore_Image_Record pathRecord(int32_t kind, int32_t io, int32_t seed) {
  TorsaCore_Image_Record r{};
  r.kind = kind;
  r.favourite = -1;
  r.io = io;
  if (io != 0) r.lists[0] = exampleList(3, 3, seed);
  return r;
}

inline TorsaCore_Image_Branch exampleBranch(int32_t catalogIndex, int32_t position, uint8_t enabled, int32_t seed) {
  TorsaCore_Image_Branch b{};
  b.catalogIndex = catalogIndex;
  b.position = position;
  b.list = exampleList(4, 2, seed);
  b.enabled = enabled;
  return b;
}

inline TorsaCore_Image_Record slotRecord(int32_t primary, int32_t catalogKind, int32_t favourite, int32_t seed) {
  TorsaCore_Image_Record r{};
  r.kind = IMAGE_KIND_SLOT;
  r.favourite = favourite;
  r.primaryIndex = primary;
  r.secondaryIndex = -1;
  r.catalogKind = catalogKind;
  r.enabled = 1;
  r.lists[0] = exampleList(6, 5, seed);
  return r;
}

// DSP 0: an amp (catalog index 34) in slot 0, a dual slot (71 with 72) in
// slot 9, an impulse-response block (45) in slot 15, a split at position 3
// and a join at 7. DSP 1: a cabinet (63) in slot 16, the looper (index 9)
// in slot 20, no split or join. Tempo 97.5.
inline TorsaCore_Image_Preset examplePreset() {
  TorsaCore_Image_Preset p{};
  for (auto& dsp : p.dsps) {
    for (auto& r : dsp.records) r = emptyRecord();
  }
  TorsaCore_Image_Dsp& d0 = p.dsps[0];
  d0.topology = 2;
  d0.records[0] = pathRecord(IMAGE_KIND_INPUT, 1, 1);
  d0.records[9] = pathRecord(IMAGE_KIND_OUTPUT, 2, 2);
  d0.records[10] = pathRecord(IMAGE_KIND_INPUT_B, 0, 0);
  d0.records[10].branch = exampleBranch(5, 3, 1, 3);
  d0.records[10].branchPresent = 1;
  d0.records[19] = pathRecord(IMAGE_KIND_OUTPUT_B, 4, 4);
  d0.records[19].branch = exampleBranch(2, 7, 1, 5);
  d0.records[19].branchPresent = 1;
  d0.records[image_recordOfSlot(0)] = slotRecord(34, 8, 3, 6);
  TorsaCore_Image_Record dual = slotRecord(71, 18, -1, 7);
  dual.dual = 1;
  dual.secondaryIndex = 72;
  dual.lists[1] = exampleList(5, 5, 8);
  d0.records[image_recordOfSlot(9)] = dual;
  TorsaCore_Image_Record ir = slotRecord(45, 19, -1, 9);
  std::strcpy(ir.irName, "room_a.wav");
  d0.records[image_recordOfSlot(15)] = ir;

  TorsaCore_Image_Dsp& d1 = p.dsps[1];
  d1.topology = 0;
  d1.records[0] = pathRecord(IMAGE_KIND_INPUT, 16, 10);
  d1.records[9] = pathRecord(IMAGE_KIND_OUTPUT, 12, 11);
  d1.records[10] = pathRecord(IMAGE_KIND_INPUT_B, 0, 0);
  d1.records[10].branch = exampleBranch(-1, 0, 1, 12);
  d1.records[10].branch.list = TorsaCore_Image_List{};
  d1.records[19] = pathRecord(IMAGE_KIND_OUTPUT_B, 0, 0);
  d1.records[19].branch = exampleBranch(-1, 0, 1, 13);
  d1.records[19].branch.list = TorsaCore_Image_List{};
  d1.records[image_recordOfSlot(16)] = slotRecord(63, 9, 12, 14);
  TorsaCore_Image_Record looper{};
  looper.kind = IMAGE_KIND_LOOPER;
  looper.favourite = 2;
  looper.primaryIndex = 9;
  looper.catalogKind = IMAGE_LOOPER_KIND;
  looper.enabled = 0;
  looper.lists[0] = exampleList(7, 7, 15);
  d1.records[image_recordOfSlot(20)] = looper;
  p.tempo = 97.5f;
  return p;
}
