// The control-state chunk's content: written, read back, and what a bad
// chunk from a project file does (nothing).
#include "platform/aax/aax_chunk_data_parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A host-allocated record with room for size data bytes.
struct Record {
  // Storage is counted in 8-byte words, which keeps the record aligned, and the + 1 rounds up: 20
  // bytes give 20 / 8 + 1 = 3 words, or 24 bytes.
  explicit Record(uint32_t size) : storage((kAAX_PlugInChunkHeaderBytes + size) / 8 + 1, 0) {
    Get()->fSize = static_cast<int32_t>(size);
  }
  AAX_SPlugInChunk* Get() { return reinterpret_cast<AAX_SPlugInChunk*>(storage.data()); }
  uint8_t* Data() { return reinterpret_cast<uint8_t*>(Get()->fData); }
  std::vector<uint64_t> storage;
};

// Sizes the record from GetChunkDataSize first, because GetChunkData is handed only the record and
// writes into the room it finds.
Record Written(const AAX_CChunkDataParser& parser) {
  Record r(static_cast<uint32_t>(parser.GetChunkDataSize()));
  EXPECT_EQ(parser.GetChunkData(r.Get()), AAX_SUCCESS);
  return r;
}

TEST(ChunkDataParser, WritesTheLayoutLittleEndian) {
  AAX_CChunkDataParser p;
  p.AddInt32("7", -2);
  p.AddFloat("12", 1.5f);
  // After 12 header bytes, each value takes a length byte, its id without a terminator, a type
  // byte and 4 value bytes: 12 + 7 + 8 = 27.
  ASSERT_EQ(p.GetChunkDataSize(), 12 + (1 + 1 + 1 + 4) + (1 + 2 + 1 + 4));
  Record r = Written(p);
  // The header is four magic bytes, version 1 and count 2. Type 0 is int32 and type 1 is float; -2
  // is 0xfffffffe and 1.5f is 0x3fc00000, low byte first.
  const uint8_t expected[] = {'k', 'c', 'l', 'e', 1, 0, 0, 0, 2, 0, 0, 0,          //
                              1, '7', 0, 0xfe, 0xff, 0xff, 0xff,                     //
                              2, '1', '2', 1, 0x00, 0x00, 0xc0, 0x3f};
  EXPECT_EQ(r.Get()->fSize, static_cast<int32_t>(sizeof expected));
  EXPECT_EQ(std::memcmp(r.Data(), expected, sizeof expected), 0);
}

TEST(ChunkDataParser, ReadsBackWhatItWrote) {
  AAX_CChunkDataParser p;
  p.AddInt32("0", 3);
  p.AddFloat("1", -12.25f);
  p.AddInt32("0", 4);  // the later value of an id wins
  Record r = Written(p);
  AAX_CChunkDataParser q;
  ASSERT_EQ(q.LoadChunk(r.Get()), AAX_SUCCESS);
  EXPECT_EQ(q.NumValues(), 2u);
  int32_t i = 0;
  float f = 0.0f;
  EXPECT_TRUE(q.FindInt32("0", &i));
  EXPECT_EQ(i, 4);
  EXPECT_TRUE(q.FindFloat("1", &f));
  EXPECT_FLOAT_EQ(f, -12.25f);
  EXPECT_FALSE(q.FindFloat("0", &f));  // of the other type
  EXPECT_FALSE(q.FindInt32("2", &i));
}

struct Damage {
  const char* name;
  uint32_t at;        // byte to set, or past the end for none
  uint8_t value;
  int32_t sizeDelta;  // added to the record's size
};

class DamagedChunk : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedChunk, IsRefusedAndTheValuesAreKept) {
  AAX_CChunkDataParser p;
  p.AddInt32("0", 3);
  p.AddFloat("10", 2.0f);
  Record r = Written(p);
  const Damage& d = GetParam();
  // An offset of 999 lies past the 27 bytes, so the size cases change no byte. This has to run
  // before fSize changes: a negative size cast to uint32_t would let 999 through.
  if (d.at < static_cast<uint32_t>(r.Get()->fSize)) r.Data()[d.at] = d.value;
  r.Get()->fSize += d.sizeDelta;
  AAX_CChunkDataParser q;
  // A load that applied values before it met the damage would alter this set, which the checks
  // below would catch.
  q.AddInt32("keep", 1);
  EXPECT_EQ(q.LoadChunk(r.Get()), AAX_ERROR_INCORRECT_CHUNK_SIZE);
  int32_t i = 0;
  EXPECT_TRUE(q.FindInt32("keep", &i));
  EXPECT_EQ(q.NumValues(), 1u);
}

// Offsets follow the 27-byte chunk: the count is at 8 to 11, id lengths at 12 and 19, the first
// type at 14. The size cases leave 4, 12, -973 and 26 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedChunk,
    ::testing::Values(Damage{"Empty", 999, 0, -23}, Damage{"HeaderOnly", 999, 0, -15},
                      Damage{"NegativeSize", 999, 0, -1000}, Damage{"LastValueCut", 999, 0, -1},
                      Damage{"OtherMagic", 0, 'x', 0}, Damage{"OtherVersion", 4, 2, 0},
                      Damage{"CountPastTheData", 8, 3, 0}, Damage{"HugeCount", 11, 0xff, 0},
                      Damage{"IdLengthPastTheData", 12, 200, 0}, Damage{"IdLengthZero", 12, 0, 0},
                      Damage{"IdLengthTooLong", 19, 32, 0}, Damage{"UnknownType", 14, 7, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChunkDataParser, NullRecordsAreRefused) {
  AAX_CChunkDataParser p;
  EXPECT_EQ(p.GetChunkData(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(p.LoadChunk(nullptr), AAX_ERROR_NULL_OBJECT);
}

}  // namespace
