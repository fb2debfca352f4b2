/*
 * Feeds impulse response blobs from memory to LoadIR in the two layouts it accepts and checks what
 * reaches the engine. Blob and LegacyBlob build the layouts byte by byte, and the tests then
 * shorten or overwrite them to provoke each refusal. A blob that loads is named by the MD5 of its
 * samples alone, without the header. Bad blobs must be turned away before any engine call, while a
 * blob that is whole but unacceptable to the engine shows up in the log with the engine's code.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "adapter_fixture.h"
#include "foundation/qv_digest.h"

namespace {

using Calls = std::vector<std::string>;

// Writes v least significant byte first at offset at; the caller makes sure that four bytes fit
// there.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// Gives 0.5, 0.25, 0.1667 and so on. The falling values differ from each other, so samples read
// from a wrong offset change the MD5.
std::vector<float> Samples(uint32_t n) {
  std::vector<float> s(n);
  for (uint32_t k = 0; k < n; ++k) s[k] = 0.5f / static_cast<float>(1 + k);
  return s;
}

// The current layout: "QvIR", version 1, size, name, store fields, count, channels.
std::vector<uint8_t> Blob(uint32_t count, uint32_t channels) {
  // A 64-byte header and then the floats: 2048 samples make 64 + 8192 = 8256 bytes. The count is
  // written as passed, whatever the channels, and no channel value is refused here, so bad ones
  // can be built too.
  std::vector<uint8_t> b(64 + 4 * count, 0);
  std::memcpy(b.data(), "QvIR", 4);
  Put32(b, 4, 1);
  Put32(b, 8, static_cast<uint32_t>(b.size()));
  std::memcpy(b.data() + 12, "test", 4);
  Put32(b, 56, count);
  Put32(b, 60, channels);
  const std::vector<float> s = Samples(count);
  std::memcpy(b.data() + 64, s.data(), 4 * count);
  return b;
}

// The older layout has a 40-byte header with no magic: the name at 0, the count at 32, the
// channels in the single byte at 36 and the samples from 40.
std::vector<uint8_t> LegacyBlob(uint32_t count, uint8_t channels) {
  std::vector<uint8_t> b(40 + 4 * count, 0);
  std::memcpy(b.data(), "legacy", 6);
  Put32(b, 32, count);
  b[36] = channels;
  const std::vector<float> s = Samples(count);
  std::memcpy(b.data() + 40, s.data(), 4 * count);
  return b;
}

std::string Md5Of(const uint8_t* data, size_t n) {
  QvString hex;
  EXPECT_GE(QvDigest::Md5Hex(data, static_cast<int32_t>(n), hex), 0);
  return hex.CStr();
}

TEST_F(AdapterFixture, ABlobLoadsAndItsSamplesNameIt) {
  StartQuietly();
  const std::vector<uint8_t> blob = Blob(2048, 1);
  QvVariant info;
  info.MakeDictionary();
  // An old uuid is planted to show that a load replaces it.
  info.Member("uuid") = QvVariant::FromCString("old");
  EXPECT_EQ(adapter->LoadIR(blob.data(), blob.size(), info, 5), 0);
  EXPECT_EQ(enginelog::Calls(), (Calls{"loadIR(5,1,2048,data,8192)"}));
  // Hashes from offset 64, just past the header; 8192 is 2048 floats of 4 bytes.
  EXPECT_EQ(std::string(info.MemberConst("uuid").GetString().CStr()), Md5Of(blob.data() + 64, 8192));
}

TEST_F(AdapterFixture, ALegacyBlobLoadsFromItsOwnHeader) {
  StartQuietly();
  const std::vector<uint8_t> blob = LegacyBlob(1024, 2);
  // A stereo response of 1024 frames holds 2048 floats; this layout counts
  // floats, so only the mono form is whole. The engine refuses the other.
  QvVariant info;
  EXPECT_EQ(adapter->LoadIR(blob.data(), blob.size(), info, 9), -1000003);
  const std::vector<uint8_t> mono = LegacyBlob(1024, 1);
  EXPECT_EQ(adapter->LoadIR(mono.data(), mono.size(), info, 9), 0);
  // Both calls are logged, the refused one as well, because the log records calls and not
  // successes. The layout was read correctly both times: 1024 floats are 4096 bytes.
  EXPECT_EQ(enginelog::Calls(), (Calls{"loadIR(9,2,1024,data,4096)", "loadIR(9,1,1024,data,4096)"}));
  EXPECT_EQ(std::string(info.MemberConst("uuid").GetString().CStr()), Md5Of(mono.data() + 40, 4096));
}

struct BadBlob {
  // Becomes part of the test's name, so gtest needs it to be unique and made of letters, digits
  // and underscores.
  const char* name;
  std::vector<uint8_t> bytes;
  int32_t expected;
};

class AdapterBadBlobs : public AdapterFixture, public ::testing::WithParamInterface<BadBlob> {};

TEST_P(AdapterBadBlobs, AreRefusedBeforeTheEngine) {
  StartQuietly();
  QvVariant info;
  EXPECT_EQ(adapter->LoadIR(GetParam().bytes.data(), GetParam().bytes.size(), info, 1), GetParam().expected);
  EXPECT_TRUE(enginelog::Calls().empty());
  // A refused blob must not leave a name behind in info.
  EXPECT_TRUE(info.MemberConst("uuid").IsEmpty());
}

// Takes the vector by value, so the caller's blob keeps its length. n must not exceed the size.
std::vector<uint8_t> Cut(std::vector<uint8_t> b, size_t n) {
  b.resize(b.size() - n);
  return b;
}

// A channel count other than 1 or 2 gives -1, a length that does not hold the samples gives -2.
// Cutting one byte from 8256 leaves 8255, the closest miss.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdapterBadBlobs,
    ::testing::Values(BadBlob{"Kind3", Blob(2048, 3), -1}, BadBlob{"Kind0", Blob(2048, 0), -1},
                      BadBlob{"OneByteShort", Cut(Blob(2048, 1), 1), -2},
                      BadBlob{"CountBeyondTheData", [] {
                                std::vector<uint8_t> b = Blob(2048, 1);
                                // Four times this count is 2 to the power of 32, which is 0 in
                                // 32-bit arithmetic. A length check done in 32 bits would let the
                                // blob pass.
                                Put32(b, 56, 0x40000000u);
                                return b;
                              }(), -2},
                      BadBlob{"LegacyOneByteShort", Cut(LegacyBlob(2048, 1), 1), -2},
                      BadBlob{"ShorterThanAnyHeader", std::vector<uint8_t>(20, 7), -2}),
    [](const ::testing::TestParamInfo<BadBlob>& info) { return std::string(info.param.name); });

TEST_F(AdapterFixture, NoDataEmptiesTheSlot) {
  StartQuietly();
  const std::vector<uint8_t> blob = Blob(2048, 1);
  QvVariant info;
  ASSERT_EQ(adapter->LoadIR(blob.data(), blob.size(), info, 3), 0);
  // A null pointer or a zero length is enough by itself to empty the slot. The 8256 here is the
  // length of a real blob, so only the pointer says that there is no data.
  EXPECT_EQ(adapter->LoadIR(nullptr, 8256, info, 3), 0);
  EXPECT_EQ(adapter->LoadIR(blob.data(), 0, info, 3), 0);
  EXPECT_EQ(enginelog::Calls(),
            (Calls{"loadIR(3,1,2048,data,8192)", "loadIR(3,0,0,null,0)", "loadIR(3,0,0,null,0)"}));
  EXPECT_FALSE(yq_hasIR(adapter->GetHandle(), 2));
}

TEST_F(AdapterFixture, WithoutAnInstanceNoResponseLoads) {
  const std::vector<uint8_t> blob = Blob(2048, 1);
  QvVariant info;
  EXPECT_EQ(adapter->LoadIR(blob.data(), blob.size(), info, 3), -1000007);
  // Emptying a slot needs an instance just as loading does.
  EXPECT_EQ(adapter->LoadIR(nullptr, 0, info, 3), -1000007);
  adapter->ClearIRSlots();
  EXPECT_TRUE(enginelog::Calls().empty());
}

TEST(AdapterBlobTest, KnowsTheCurrentLayoutByMagicAndChannels) {
  const std::vector<uint8_t> mono = Blob(16, 1);
  // 0 means yes and -1 no, so the result must not be used as a boolean.
  EXPECT_EQ(K47CoreAdapter::IsQvIRBlob(mono.data(), mono.size()), 0);
  const std::vector<uint8_t> stereo = Blob(16, 2);
  EXPECT_EQ(K47CoreAdapter::IsQvIRBlob(stereo.data(), stereo.size()), 0);
  const std::vector<uint8_t> three = Blob(16, 3);
  EXPECT_EQ(K47CoreAdapter::IsQvIRBlob(three.data(), three.size()), -1);
  const std::vector<uint8_t> legacy = LegacyBlob(16, 1);
  // At 40 + 64 = 104 bytes this blob is longer than the current header, so it is refused for its
  // content and not its length.
  EXPECT_EQ(K47CoreAdapter::IsQvIRBlob(legacy.data(), legacy.size()), -1);
  // One byte less than the 64-byte header.
  EXPECT_EQ(K47CoreAdapter::IsQvIRBlob(mono.data(), 63), -1);
  EXPECT_EQ(K47CoreAdapter::IsQvIRBlob(nullptr, 64), -1);
}

}  // namespace
