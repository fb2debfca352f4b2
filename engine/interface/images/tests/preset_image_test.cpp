/*
 * Pins the byte layout of the signal-flow images by writing decoded records, checking bytes at
 * literal offsets and reading the result back. Most record tests go through written(), which gives
 * the 458 bytes of one record, and le32(), which picks integers out of them. The parameterized
 * suite runs one round trip over a table of record shapes. The remaining tests cover offsets,
 * refusals, name bounds, the slot and location tables, and finally a whole preset. Refused input
 * is mostly made by patching single bytes of a valid image, so one fault at a time is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "example_preset.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Assembles the value byte by byte, so the result does not depend on the machine's byte order. The
// top byte is widened to unsigned before its shift, because an int shifted by 24 could run into
// the sign bit. Bytes ff ff ff ff give -1. The caller keeps at + 3 inside the buffer.
int32_t le32(const Bytes& b, size_t at) {
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// The buffer starts as 0xee, so a byte the writer skips stays visible instead of passing for a
// written zero. EXPECT is used because ASSERT returns without a value and works only in void
// functions; after a failed write the caller still gets the buffer.
Bytes written(const TorsaCore_Image_Record& r) {
  Bytes out(IMAGE_RECORD_BYTES, 0xee);
  EXPECT_EQ(image_writeRecord(&r, out.data(), IMAGE_RECORD_BYTES), TORSACORE_OK);
  return out;
}

// One row of the round-trip table. The record is built by a plain function pointer, to which the
// captureless lambdas below convert, so nothing large is stored in the table. The text becomes the
// test's name and must stay unique after kindName.
struct KindCase {
  const char* what;
  TorsaCore_Image_Record (*make)();
};

const KindCase kKinds[] = {
    {"input", [] { return pathRecord(IMAGE_KIND_INPUT, 5, 1); }},
    {"input without source", [] { return pathRecord(IMAGE_KIND_INPUT, 0, 0); }},
    {"output", [] { return pathRecord(IMAGE_KIND_OUTPUT, 12, 2); }},
    {"input B with split",
     [] {
       // Source 2 is not 0, so this case has its own list at 12 as well as the split part at 230.
       // Position 9 is the highest one allowed.
       TorsaCore_Image_Record r = pathRecord(IMAGE_KIND_INPUT_B, 2, 3);
       r.branch = exampleBranch(6, 9, 0, 4);
       r.branchPresent = 1;
       return r;
     }},
    {"output B with join",
     [] {
       TorsaCore_Image_Record r = pathRecord(IMAGE_KIND_OUTPUT_B, 1, 5);
       r.branch = exampleBranch(3, 1, 1, 6);
       r.branchPresent = 1;
       return r;
     }},
    {"split",
     [] {
       TorsaCore_Image_Record r = emptyRecord();
       r.kind = IMAGE_KIND_SPLIT;
       r.branch = exampleBranch(7, 4, 0, 7);
       return r;
     }},
    {"join",
     [] {
       TorsaCore_Image_Record r = emptyRecord();
       r.kind = IMAGE_KIND_JOIN;
       r.branch = exampleBranch(2, 8, 1, 8);
       return r;
     }},
    {"single slot", [] { return slotRecord(34, 8, 4, 9); }},
    {"dual slot",
     [] {
       TorsaCore_Image_Record r = slotRecord(71, 16, -1, 10);
       r.dual = 1;
       r.secondaryIndex = 72;
       // Both lists at full capacity: 2 + 27 x 8 = 218 bytes each, so they fill 22..239 and
       // 240..457, right up to the record's last byte.
       r.lists[0] = exampleList(27, 20, 10);
       r.lists[1] = exampleList(27, 27, 11);
       return r;
     }},
    {"impulse response slot",
     [] {
       TorsaCore_Image_Record r = slotRecord(45, 20, -1, 12);
       std::strcpy(r.irName, "cab_room.aiff");
       return r;
     }},
    {"looper",
     [] {
       TorsaCore_Image_Record r = emptyRecord();
       r.kind = IMAGE_KIND_LOOPER;
       r.favourite = 3;
       r.primaryIndex = 9;
       r.catalogKind = IMAGE_LOOPER_KIND;
       r.enabled = 1;
       r.lists[0] = exampleList(2, 2, 13);
       return r;
     }},
    {"empty", emptyRecord},
};

class ImageKinds : public ::testing::TestWithParam<KindCase> {};

// Equal bytes alone would not show a field that the writer leaves out, since it would be missing
// both times. The field comparisons against the original record catch that.
TEST_P(ImageKinds, WriteReadWriteGivesTheSameBytesAndFields) {
  const TorsaCore_Image_Record r = GetParam().make();
  const Bytes bytes = written(r);
  TorsaCore_Image_Record back;
  ASSERT_EQ(image_readRecord(bytes.data(), IMAGE_RECORD_BYTES, &back), TORSACORE_OK);
  EXPECT_EQ(written(back), bytes);
  EXPECT_EQ(back.kind, r.kind);
  EXPECT_EQ(back.favourite, r.favourite);
  EXPECT_EQ(back.io, r.io);
  EXPECT_EQ(back.primaryIndex, r.primaryIndex);
  EXPECT_EQ(back.lists[0].count, r.lists[0].count);
  for (int32_t k = 0; k < r.lists[0].count; ++k) {
    EXPECT_EQ(back.lists[0].entries[k].type, r.lists[0].entries[k].type) << k;
    EXPECT_EQ(back.lists[0].entries[k].bits, r.lists[0].entries[k].bits) << k;
  }
  // Outside the dual slot this count is 0, and outside the impulse-response slot the name is
  // empty. These lines therefore also check that the reader leaves unused fields cleared.
  EXPECT_EQ(back.lists[1].count, r.lists[1].count);
  EXPECT_STREQ(back.irName, r.irName);
  EXPECT_EQ(back.branch.catalogIndex, r.branch.catalogIndex);
  EXPECT_EQ(back.branch.position, r.branch.position);
  EXPECT_EQ(back.branch.list.count, r.branch.list.count);
  EXPECT_EQ(back.branchPresent, r.branchPresent);
}

// Test names may hold only letters and digits here, so spaces are dropped and the next letter is
// capitalised: "input B with split" becomes InputBWithSplit.
std::string kindName(const ::testing::TestParamInfo<KindCase>& info) {
  std::string name;
  bool upper = true;
  for (const char* p = info.param.what; *p != '\0'; ++p) {
    if (*p == ' ') {
      upper = true;
      continue;
    }
    name += upper && *p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 'a' + 'A') : *p;
    upper = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Records, ImageKinds, ::testing::ValuesIn(kKinds), kindName);

// Uses odd offsets such as 9 and 13, which hold only while the fields are packed without padding.
// List entries start 2 bytes after their list and take 8 bytes each, so the types lie at 24, 32
// and 40 and the values at 28, 36 and 44.
TEST(ImageRecord, ASlotRecordsFieldsLieAtTheirOffsets) {
  TorsaCore_Image_Record r = slotRecord(71, 18, 7, 1);
  r.dual = 1;
  r.secondaryIndex = 72;
  r.enabled = 0;
  r.lists[0] = exampleList(3, 2, 0);  // bool 0, int 1 -> -1, float 2 -> 0.5
  r.lists[1] = exampleList(1, 1, 1);
  const Bytes b = written(r);
  EXPECT_EQ(le32(b, 0), 6);
  EXPECT_EQ(le32(b, 4), 7);
  EXPECT_EQ(b[8], 1);
  EXPECT_EQ(le32(b, 9), 71);
  EXPECT_EQ(le32(b, 13), 72);
  EXPECT_EQ(le32(b, 17), 18);
  EXPECT_EQ(b[21], 0);
  EXPECT_EQ(b[22], 3);
  EXPECT_EQ(b[23], 2);
  EXPECT_EQ(le32(b, 24), 1);  // entry 0: a bool, its value in the first byte
  EXPECT_EQ(le32(b, 28), 0);
  EXPECT_EQ(le32(b, 32), 2);
  EXPECT_EQ(le32(b, 36), -1);
  EXPECT_EQ(le32(b, 40), 3);
  EXPECT_EQ(le32(b, 44), 0x3f000000);  // 0.5f
  // Three entries end at 22 + 2 + 3 x 8 = 48. The unused entries up to the second list must be
  // written as zeros over the 0xee fill.
  for (size_t i = 48; i < 240; ++i) ASSERT_EQ(b[i], 0) << i;
  EXPECT_EQ(b[240], 1);
  EXPECT_EQ(le32(b, 242), 2);  // the second list's one entry: an int
  EXPECT_EQ(le32(b, 246), -100);
}

// The looper has no dual byte and no secondary index, so its list starts at 17 rather than 22. Its
// first entry has the type at 19 and the value at 23.
TEST(ImageRecord, TheLooperKeepsItsOwnLayout) {
  const TorsaCore_Image_Record r = examplePreset().dsps[1].records[image_recordOfSlot(20)];
  const Bytes b = written(r);
  EXPECT_EQ(le32(b, 0), 7);
  EXPECT_EQ(le32(b, 4), 2);
  EXPECT_EQ(le32(b, 8), 9);
  EXPECT_EQ(le32(b, 12), 22);
  EXPECT_EQ(b[16], 0);
  EXPECT_EQ(b[17], 7);
  EXPECT_EQ(b[18], 7);
  EXPECT_EQ(le32(b, 19), r.lists[0].entries[0].type);
  EXPECT_EQ(static_cast<uint32_t>(le32(b, 23)), r.lists[0].entries[0].bits);
}

// The input's own list ends at 12 + 218 = 230, where the split part begins. Inside the part, the
// list at 8 puts its counts at 238 and 239, and the enabled byte falls at 230 + 226 = 456, just
// before the present byte.
TEST(ImageRecord, APathBInputCarriesItsSplitPartAt230) {
  TorsaCore_Image_Record r = pathRecord(IMAGE_KIND_INPUT_B, 4, 1);
  r.branch = exampleBranch(5, 3, 1, 2);
  r.branchPresent = 1;
  const Bytes b = written(r);
  EXPECT_EQ(le32(b, 8), 4);
  EXPECT_EQ(b[12], 3);
  EXPECT_EQ(le32(b, 230), 5);
  EXPECT_EQ(le32(b, 234), 3);
  EXPECT_EQ(b[238], 4);
  EXPECT_EQ(b[239], 2);
  EXPECT_EQ(b[456], 1);
  EXPECT_EQ(b[457], 1);
  // Without a source the input's list is not written...
  TorsaCore_Image_Record quiet = pathRecord(IMAGE_KIND_INPUT, 0, 0);
  quiet.lists[0] = exampleList(3, 3, 1);
  const Bytes q = written(quiet);
  for (size_t i = 8; i < IMAGE_RECORD_BYTES; ++i) ASSERT_EQ(q[i], 0) << i;
  // ...but a list that an image made elsewhere carries there is read.
  Bytes other = written(pathRecord(IMAGE_KIND_INPUT, 3, 1));
  // Source 3 fits in the low byte, so clearing this one byte makes the whole int32 0 and leaves
  // the list in place.
  other[8] = 0;
  TorsaCore_Image_Record back;
  ASSERT_EQ(image_readRecord(other.data(), IMAGE_RECORD_BYTES, &back), TORSACORE_OK);
  EXPECT_EQ(back.io, 0);
  EXPECT_EQ(back.lists[0].count, 3);
  // The capacity check applies to this list even though the source is 0.
  other[12] = 28;
  EXPECT_EQ(image_readRecord(other.data(), IMAGE_RECORD_BYTES, &back), TORSACORE_E_TOO_LONG);
}

TEST(ImageRecord, ListsAboveTheirCapacityBadKindsAndBranchPositionsAreRefused) {
  TorsaCore_Image_Record r = slotRecord(34, 8, -1, 1);
  Bytes b = written(r);
  Bytes bad = b;
  bad[22] = 28;
  TorsaCore_Image_Record back;
  EXPECT_EQ(image_readRecord(bad.data(), IMAGE_RECORD_BYTES, &back), TORSACORE_E_TOO_LONG);
  bad = b;
  // The record is not dual, yet the count of its second list is still checked on reading.
  bad[240] = 200;
  EXPECT_EQ(image_readRecord(bad.data(), IMAGE_RECORD_BYTES, &back), TORSACORE_E_TOO_LONG);
  r.lists[0].count = 28;
  EXPECT_EQ(image_writeRecord(&r, b.data(), IMAGE_RECORD_BYTES), TORSACORE_E_TOO_LONG);

  for (int32_t kind : {-1, 9, 1000}) {
    bad = written(emptyRecord());
    // The kind is patched in bytewise: 1000 is e8 03 00 00 and -1 is ff ff ff ff. The second byte
    // matters, as the low byte alone would turn 1000 into 232.
    bad[0] = static_cast<uint8_t>(kind);
    bad[1] = static_cast<uint8_t>(kind >> 8);
    bad[3] = kind < 0 ? 0xff : 0;
    bad[2] = kind < 0 ? 0xff : 0;
    EXPECT_EQ(image_readRecord(bad.data(), IMAGE_RECORD_BYTES, &back), TORSACORE_E_BAD_KIND) << kind;
    TorsaCore_Image_Record e = emptyRecord();
    e.kind = kind;
    EXPECT_EQ(image_writeRecord(&e, b.data(), IMAGE_RECORD_BYTES), TORSACORE_E_BAD_KIND) << kind;
  }

  for (int32_t position : {-1, 10, 16}) {
    TorsaCore_Image_Record s = emptyRecord();
    s.kind = IMAGE_KIND_SPLIT;
    s.branch = exampleBranch(5, position, 1, 0);
    EXPECT_EQ(image_writeRecord(&s, b.data(), IMAGE_RECORD_BYTES), TORSACORE_E_BAD_KIND) << position;
    // written() expects success, so the record is first written with a valid position. The bad one
    // is then patched over bytes 12..15, the part's offset 8 plus 4.
    s.branch.position = 9;
    bad = written(s);
    bad[12] = static_cast<uint8_t>(position);
    bad[13] = bad[14] = bad[15] = position < 0 ? 0xff : 0;
    EXPECT_EQ(image_readRecord(bad.data(), IMAGE_RECORD_BYTES, &back), TORSACORE_E_BAD_KIND) << position;
  }
}

TEST(ImageRecord, SizesAndNullsAreRefused) {
  const TorsaCore_Image_Record r = emptyRecord();
  // Large enough for every call below, so a refusal comes from the size passed in and not from the
  // real buffer.
  Bytes b(IMAGE_PRESET_BYTES);
  TorsaCore_Image_Record back;
  EXPECT_EQ(image_writeRecord(&r, b.data(), IMAGE_RECORD_BYTES - 1), TORSACORE_E_TOO_LONG);
  EXPECT_EQ(image_readRecord(b.data(), IMAGE_RECORD_BYTES - 1, &back), TORSACORE_E_TOO_LONG);
  EXPECT_EQ(image_writeRecord(nullptr, b.data(), IMAGE_RECORD_BYTES), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(image_readRecord(nullptr, IMAGE_RECORD_BYTES, &back), TORSACORE_E_BAD_ARG);
  const TorsaCore_Image_Preset p = examplePreset();
  TorsaCore_Image_Dsp dsp;
  TorsaCore_Image_Preset preset;
  EXPECT_EQ(image_writeDsp(&p.dsps[0], b.data(), IMAGE_DSP_BYTES - 1), TORSACORE_E_TOO_LONG);
  EXPECT_EQ(image_readDsp(b.data(), IMAGE_DSP_BYTES - 1, &dsp), TORSACORE_E_TOO_LONG);
  EXPECT_EQ(image_writePreset(&p, b.data(), IMAGE_PRESET_BYTES - 1), TORSACORE_E_TOO_LONG);
  EXPECT_EQ(image_readPreset(b.data(), IMAGE_PRESET_BYTES - 1, &preset), TORSACORE_E_TOO_LONG);
  EXPECT_EQ(image_readPreset(nullptr, IMAGE_PRESET_BYTES, &preset), TORSACORE_E_BAD_ARG);
}

// The name field covers 240..457. The writer must keep 217 characters and force a 0 into the last
// byte; the reader must do the same for a field with no terminator.
TEST(ImageRecord, ImpulseResponseNamesAreBoundedToTheirField) {
  TorsaCore_Image_Record r = slotRecord(45, 21, -1, 1);
  std::memset(r.irName, 'n', sizeof r.irName);  // no terminator at all
  const Bytes b = written(r);
  EXPECT_EQ(b[240 + IMAGE_NAME_BYTES - 2], 'n');
  EXPECT_EQ(b[240 + IMAGE_NAME_BYTES - 1], 0);
  Bytes full = b;
  full[240 + IMAGE_NAME_BYTES - 1] = 'n';  // a host's name filling the whole field
  TorsaCore_Image_Record back;
  ASSERT_EQ(image_readRecord(full.data(), IMAGE_RECORD_BYTES, &back), TORSACORE_OK);
  EXPECT_EQ(std::strlen(back.irName), static_cast<size_t>(IMAGE_NAME_BYTES - 1));
}

TEST(ImageDsp, SlotsMapToRecordsAndTheApplyOrderCoversEveryRecordOnce) {
  // Records 0, 9, 10 and 19 hold the path ends and never appear here, which is why slot 8 jumps to
  // record 11.
  const int32_t want[32] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18,
                            1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18};
  for (int32_t s = 0; s < 32; ++s) EXPECT_EQ(image_recordOfSlot(s), want[s]) << s;
  EXPECT_EQ(image_recordOfSlot(-1), -1);
  EXPECT_EQ(image_recordOfSlot(32), -1);
  const int32_t order[20] = {0, 9, 11, 12, 13, 14, 15, 16, 17, 18, 10, 19, 1, 2, 3, 4, 5, 6, 7, 8};
  for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(image_applyOrder[i], order[i]) << i;
}

TEST(ImageDsp, RecordKindsFitTheirLocationClasses) {
  const char* fits[9] = {// record kinds 0..8 accepted, by location kind
                         "101010000", "010101000", "101010000", "010101000", "101010000",
                         "010101000", "000000110", "000000110", "000000001"};
  for (int32_t loc = 0; loc < 9; ++loc) {
    for (int32_t rec = 0; rec < 9; ++rec)
      EXPECT_EQ(image_kindFitsLocation(loc, rec), fits[loc][rec] == '1') << loc << " " << rec;
  }
  // Location kind 9 lies just past the table and must refuse even the empty record, which kind 8
  // accepts.
  EXPECT_FALSE(image_kindFitsLocation(9, 8));
}

TEST(ImagePreset, WrittenAndReadBackItIsByteIdenticalWithTheTempoAt18328) {
  const TorsaCore_Image_Preset p = examplePreset();
  Bytes b(IMAGE_PRESET_BYTES, 0xee);
  ASSERT_EQ(image_writePreset(&p, b.data(), IMAGE_PRESET_BYTES), TORSACORE_OK);
  EXPECT_EQ(le32(b, 18328), 0x42c30000);  // 97.5f
  EXPECT_EQ(le32(b, 0), 2);
  EXPECT_EQ(le32(b, IMAGE_DSP_BYTES), 0);
  // DSP 1's slot 16 is its record 1, the cabinet; slot 20 is record 5, the looper.
  EXPECT_EQ(le32(b, IMAGE_DSP_BYTES + 4 + 458 * 1), IMAGE_KIND_SLOT);
  EXPECT_EQ(le32(b, IMAGE_DSP_BYTES + 4 + 458 * 1 + 9), 63);
  EXPECT_EQ(le32(b, IMAGE_DSP_BYTES + 4 + 458 * 5), IMAGE_KIND_LOOPER);
  TorsaCore_Image_Preset back;
  ASSERT_EQ(image_readPreset(b.data(), IMAGE_PRESET_BYTES, &back), TORSACORE_OK);
  EXPECT_EQ(back.tempo, 97.5f);
  EXPECT_STREQ(back.dsps[0].records[image_recordOfSlot(15)].irName, "room_a.wav");
  // A different fill from the first buffer: a byte left unwritten would be 0xee in one and 0x11 in
  // the other, and the comparison would fail.
  Bytes again(IMAGE_PRESET_BYTES, 0x11);
  ASSERT_EQ(image_writePreset(&back, again.data(), IMAGE_PRESET_BYTES), TORSACORE_OK);
  EXPECT_EQ(again, b);
  // A record that fails stops the image there.
  TorsaCore_Image_Preset broken = p;
  broken.dsps[1].records[3].kind = 12;
  EXPECT_EQ(image_writePreset(&broken, again.data(), IMAGE_PRESET_BYTES), TORSACORE_E_BAD_KIND);
  Bytes damaged = b;
  // Changes the low byte of the kind of DSP 1's record 3, at 9,164 + 4 + 1,374 = 10,542, from 8 to
  // 12. The error has to travel from the record through the DSP reader to the preset reader.
  damaged[IMAGE_DSP_BYTES + 4 + 458 * 3] = 12;
  EXPECT_EQ(image_readPreset(damaged.data(), IMAGE_PRESET_BYTES, &back), TORSACORE_E_BAD_KIND);
}

}  // namespace
