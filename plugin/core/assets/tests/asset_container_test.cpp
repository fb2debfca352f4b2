/*
 * Checks the container functions from outside: payloads are written and read back, and written
 * containers are parsed, changed, written as JSON again and read, with the exact result code
 * compared. The changes go through the parsed object, so the text stays valid JSON and a later
 * check has to answer. Payload bytes come from a fixed generator or are constant, which makes runs
 * repeatable. Other cases feed hand-written JSON to both readers, or call the section functions
 * directly with malloc blocks and watch sizes and the largest allocation.
 */
#include "plugin/core/assets/asset_container.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/qv_base64.h"
#include "foundation/qv_json.h"
#include "plugin/core/testing/largest_allocation.h"

namespace {

std::vector<uint8_t> Bytes(const QvBuffer& buffer) {
  return std::vector<uint8_t>(buffer.GetBlock(), buffer.GetBlock() + buffer.GetLength());
}

// Pseudo-random bytes from a linear congruential generator. The state wraps modulo 2^32, and its
// top byte is taken because the low bits of such a generator repeat after short periods. The same
// n and seed give the same bytes again.
std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  for (auto& b : v) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(seed >> 24);
  }
  return v;
}

QvVariant ExampleMeta() {
  QvVariant meta;
  meta.MakeDictionary();
  meta.Member("name") = QvVariant::FromCString("Hall");
  meta.Member("count") = QvVariant(int32_t{-7});
  return meta;
}

// A container's text, written by Write.
std::string Written(const std::vector<uint8_t>& payload, bool compress, const QvVariant& meta = ExampleMeta(),
                    const char* schema = "Ironwake:Vorn", uint32_t version = 3) {
  QvBuffer plain;
  if (!payload.empty()) plain.Append(payload.data(), payload.size());
  QvBuffer out;
  EXPECT_EQ(QvAssetContainer::Write(QvString(schema), version, meta, plain, compress, out), 0);
  return std::string(reinterpret_cast<const char*>(out.GetBlock()), out.GetLength());
}

QvVariant Parsed(const std::string& text) {
  QvBuffer buffer;
  buffer.Append(text.data(), text.size());
  QvVariant root;
  EXPECT_TRUE(QvJson::Parse(buffer, root));
  return root;
}

std::string Text(const QvVariant& root) {
  QvBuffer out;
  EXPECT_TRUE(QvJson::WriteStyled(root, out));
  return std::string(reinterpret_cast<const char*>(out.GetBlock()), out.GetLength());
}

std::vector<uint8_t> Stored(const QvVariant& root) {
  const QvString text = root.MemberConst("encoded_data").GetString();
  // The spare byte keeps the buffer non-empty when there is no data; the decoder's count then sets
  // the true length. Unlike in Read, the text is not cleaned first, so pass it data as the writer
  // made it.
  std::vector<uint8_t> bytes(QvBase64DecodedSize(text.GetByteLength()) + 1);
  uint64_t count = 0;
  QvBase64Decode(text.CStr(), text.GetByteLength(), bytes.data(), bytes.size(), &count);
  bytes.resize(count);
  return bytes;
}

// Replaces the payload alone: "md5", "size" and "compression" keep describing the old bytes, which
// is what lets a reader notice the change.
void SetStored(QvVariant& root, const std::vector<uint8_t>& bytes) {
  std::vector<char> text(QvBase64EncodedSize(bytes.size()));
  QvBase64Encode(bytes.data(), bytes.size(), text.data());
  root.Member("encoded_data") = QvVariant::FromCString(text.data());
}

struct ReadOutcome {
  int32_t result;
  QvString schema;
  uint32_t version = 0;
  QvBuffer payload;
  QvVariant meta;
};

ReadOutcome ReadText(const std::string& text) {
  ReadOutcome r;
  r.result = QvAssetContainer::Read(reinterpret_cast<const uint8_t*>(text.data()), text.size(), r.schema, r.version,
                                    r.payload, r.meta);
  return r;
}

int32_t ReadHeaderText(const std::string& text) {
  QvString schema;
  uint32_t version = 0;
  QvVariant meta;
  return QvAssetContainer::ReadHeader(reinterpret_cast<const uint8_t*>(text.data()), text.size(), schema, version,
                                      meta);
}

// One payload to write and read back: size bytes, all zero or noise, stored plain or deflated.
// name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct RoundTripCase {
  const char* name;
  size_t size;
  bool zeros;
  bool compress;
};

class AssetContainerRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(AssetContainerRoundTrip, ReadsBackWhatWasWritten) {
  const RoundTripCase& c = GetParam();
  const std::vector<uint8_t> payload = c.zeros ? std::vector<uint8_t>(c.size, 0) : Noise(c.size, 38);
  const std::string text = Written(payload, c.compress);
  const QvVariant root = Parsed(text);
  EXPECT_EQ(root.MemberConst("compression").GetType() == kQvVariantDictionary, c.compress);
  EXPECT_EQ(root.MemberConst("size").ToUInt32(), c.size);
  EXPECT_STREQ(root.MemberConst("encoding").GetString().CStr(), "Base64");

  ReadOutcome r = ReadText(text);
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(Bytes(r.payload), payload);
  EXPECT_STREQ(r.schema.CStr(), "Ironwake:Vorn");
  EXPECT_EQ(r.version, 3u);
  EXPECT_STREQ(r.meta.MemberConst("name").GetString().CStr(), "Hall");
  EXPECT_EQ(r.meta.MemberConst("count").ToInt32(), -7);
  EXPECT_EQ(r.meta.GetCount(), 2u);
}

// The empty cases exercise the one-byte allocations made for zero-length payloads. The zeros claim
// 1048576 bytes, so the ratio rule needs at least 1017 stored bytes: 1017 * 1032 = 1049544 is
// enough, 1016 * 1032 = 1048512 is not.
INSTANTIATE_TEST_SUITE_P(Payloads, AssetContainerRoundTrip,
                         ::testing::Values(RoundTripCase{"Empty", 0, false, false},
                                           RoundTripCase{"EmptyCompressed", 0, false, true},
                                           RoundTripCase{"ThreeBytes", 3, false, false},
                                           RoundTripCase{"ThreeBytesCompressed", 3, false, true},
                                           RoundTripCase{"PresetImageCompressed", 11530, false, true},
                                           RoundTripCase{"PresetImage", 11530, false, false},
                                           // zlib's best ratio, near the most a container may claim
                                           RoundTripCase{"MegabyteOfZerosCompressed", 1 << 20, true, true}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST(AssetContainer, WriteLeavesOutEmptyMeta) {
  const QvVariant root = Parsed(Written({1, 2, 3}, false, QvVariant()));
  EXPECT_EQ(root.MemberConst("meta").GetType(), kQvVariantEmpty);
  ReadOutcome r = ReadText(Text(root));
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(r.meta.GetType(), kQvVariantEmpty);
}

TEST(AssetContainer, WriteImpulseResponseIsUncompressedUnderItsSchema) {
  const std::vector<uint8_t> samples = Noise(64, 5);
  QvBuffer out;
  ASSERT_EQ(QvAssetContainer::WriteImpulseResponse(samples.data(), samples.size(), ExampleMeta(), 2, out), 0);
  const QvVariant root = Parsed(std::string(reinterpret_cast<const char*>(out.GetBlock()), out.GetLength()));
  EXPECT_STREQ(root.MemberConst("schema").GetString().CStr(), "QvImpulseResponse");
  EXPECT_EQ(root.MemberConst("version").ToUInt32(), 2u);
  EXPECT_EQ(root.MemberConst("compression").GetType(), kQvVariantEmpty);
  EXPECT_EQ(Stored(root), samples);
}

// A container written (compressed or not), changed, then read.
struct TamperCase {
  const char* name;
  // Decides which checks the change meets: inflating with its length and CRC-32 and then the MD5
  // for a compressed container, the MD5 alone for a plain one.
  bool compress;
  std::function<void(QvVariant&)> change;
  int32_t expected;
};

class AssetContainerTamper : public ::testing::TestWithParam<TamperCase> {};

TEST_P(AssetContainerTamper, IsCaughtByItsCode) {
  // 300 bytes, which the size cases below rely on when they claim 301 and 299.
  const std::vector<uint8_t> payload = Noise(300, 7);
  QvVariant root = Parsed(Written(payload, GetParam().compress));
  GetParam().change(root);
  ReadOutcome r = ReadText(Text(root));
  EXPECT_EQ(r.result, GetParam().expected);
  // r.payload starts empty, so a length of 0 shows that a failed read handed out no partial data.
  if (r.result != 0) {
    EXPECT_EQ(r.payload.GetLength(), 0u);
  }
}

// Flips one bit in the middle of the stored bytes; for a plain 300-byte payload that is byte 150.
// In a deflated payload the zlib stream itself is damaged, so Read fails at inflating and does not
// get to the MD5.
void FlipStoredByte(QvVariant& root) {
  std::vector<uint8_t> stored = Stored(root);
  stored[stored.size() / 2] ^= 0x20;
  SetStored(root, stored);
}

void SetCompression(QvVariant& root, const char* name, QvVariant value) {
  root.Member("compression").Member(name) = value;
}

// Several cases turn on which check answers first. Claiming 301 bytes inflates 300 and fails the
// length comparison; claiming 299 leaves too little room, so uncompress itself fails; 4294967295
// exceeds the 67108864-byte limit before memory is taken. A "crc32" of 0 switches that comparison
// off, so the case passes with the MD5 still matching. With "compression" as text nothing is
// inflated, and the MD5 is compared with that of the deflated bytes. The reader does not look at
// "encoding", so "hex" changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Changes, AssetContainerTamper,
    ::testing::Values(
        TamperCase{"Untouched", true, [](QvVariant&) {}, 0},
        TamperCase{"StoredByteCompressed", true, FlipStoredByte, QvAssetContainer::kInflateFailed},
        TamperCase{"StoredByteWithMd5", false, FlipStoredByte, QvAssetContainer::kDigestMismatch},
        // With nothing to check it against, the change goes through.
        TamperCase{"StoredByteWithoutMd5", false,
                   [](QvVariant& root) {
                     FlipStoredByte(root);
                     root.Member("md5") = QvVariant(int32_t{5});
                   },
                   0},
        TamperCase{"Crc32Zero", true, [](QvVariant& root) { SetCompression(root, "crc32", QvVariant(0u)); }, 0},
        TamperCase{"Crc32Wrong", true,
                   [](QvVariant& root) {
                     const uint32_t crc = root.MemberConst("compression").MemberConst("crc32").ToUInt32();
                     // Flipping the lowest bit must not give 0, which would turn the comparison
                     // off; only a CRC of 1 would do that.
                     SetCompression(root, "crc32", QvVariant(crc ^ 1u));
                   },
                   QvAssetContainer::kInflateFailed},
        TamperCase{"DecompressedSizeLarger", true,
                   [](QvVariant& root) { SetCompression(root, "decompressed_size", QvVariant(301u)); },
                   QvAssetContainer::kInflateFailed},
        TamperCase{"DecompressedSizeSmaller", true,
                   [](QvVariant& root) { SetCompression(root, "decompressed_size", QvVariant(299u)); },
                   QvAssetContainer::kInflateFailed},
        TamperCase{"DecompressedSizeAbove64MiB", true,
                   [](QvVariant& root) { SetCompression(root, "decompressed_size", QvVariant(4294967295u)); },
                   QvAssetContainer::kInflateFailed},
        TamperCase{"DecompressedSizeNegative", true,
                   [](QvVariant& root) { SetCompression(root, "decompressed_size", QvVariant(int32_t{-300})); },
                   QvAssetContainer::kInflateFailed},
        TamperCase{"TypeGzip", true,
                   [](QvVariant& root) { SetCompression(root, "type", QvVariant::FromCString("gzip")); },
                   QvAssetContainer::kUnknownCompression},
        TamperCase{"TypeLonger", true,
                   [](QvVariant& root) { SetCompression(root, "type", QvVariant::FromCString("zlib2")); },
                   QvAssetContainer::kUnknownCompression},
        TamperCase{"TypeMissing", true,
                   [](QvVariant& root) {
                     // The size is right and "type" is absent, so the answer comes from the type
                     // check, which runs before the size is read.
                     QvVariant compression;
                     compression.MakeDictionary();
                     compression.Member("decompressed_size") = QvVariant(300u);
                     root.Member("compression") = compression;
                   },
                   QvAssetContainer::kUnknownCompression},
        TamperCase{"CompressionAsStringWithMd5", true,
                   [](QvVariant& root) { root.Member("compression") = QvVariant::FromCString("zlib"); },
                   QvAssetContainer::kDigestMismatch},
        TamperCase{"Md5UpperCase", false,
                   [](QvVariant& root) {
                     std::string md5 = root.MemberConst("md5").GetString().CStr();
                     for (char& c : md5) c = static_cast<char>(std::toupper(c));
                     root.Member("md5") = QvVariant::FromCString(md5.c_str());
                   },
                   QvAssetContainer::kDigestMismatch},
        TamperCase{"Md5Shortened", false,
                   [](QvVariant& root) {
                     const std::string md5 = root.MemberConst("md5").GetString().CStr();
                     // An MD5 in hex has 32 characters; with 31 the lengths differ, and a matching
                     // prefix is not enough.
                     root.Member("md5") = QvVariant::FromCString(md5.substr(0, 31).c_str());
                   },
                   QvAssetContainer::kDigestMismatch},
        TamperCase{"SpacesAndLineBreaksInTheData", true,
                   [](QvVariant& root) {
                     std::string text = root.MemberConst("encoded_data").GetString().CStr();
                     // Inserts at 10, 22, 34 and so on of the growing text, a line break with a
                     // space and a single space in turn (34 % 24 is 10 again, 22 % 24 is not). The
                     // first falls inside the third group of four characters, so Base64 groups are
                     // split too.
                     for (size_t at = 10; at < text.size(); at += 12) text.insert(at, at % 24 == 10 ? "\r\n " : " ");
                     root.Member("encoded_data") = QvVariant::FromCString(text.c_str());
                   },
                   0},
        TamperCase{"EncodingNotBase64", false,
                   [](QvVariant& root) { root.Member("encoding") = QvVariant::FromCString("hex"); }, 0},
        TamperCase{"MetaNumber", false, [](QvVariant& root) { root.Member("meta") = QvVariant(int32_t{5}); },
                   QvAssetContainer::kNotAContainer},
        TamperCase{"MetaText", false,
                   [](QvVariant& root) { root.Member("meta") = QvVariant::FromCString("{}"); },
                   QvAssetContainer::kNotAContainer},
        TamperCase{"EncodedDataNumber", false,
                   [](QvVariant& root) { root.Member("encoded_data") = QvVariant(int32_t{12}); },
                   QvAssetContainer::kNotAContainer}),
    [](const ::testing::TestParamInfo<TamperCase>& info) { return info.param.name; });

TEST(AssetContainer, CompressionAsStringIsIgnored) {
  const std::vector<uint8_t> payload = Noise(100, 9);
  QvVariant root = Parsed(Written(payload, true));
  const std::vector<uint8_t> deflated = Stored(root);
  root.Member("compression") = QvVariant::FromCString("zlib");
  // The MD5 has to go as well: it was taken over the plain bytes and would not match the deflated
  // ones returned here.
  root.Member("md5") = QvVariant();
  ReadOutcome r = ReadText(Text(root));
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(Bytes(r.payload), deflated);
}

TEST(AssetContainer, FailedReadLeavesThePayloadAndKeepsTheHeader) {
  QvVariant root = Parsed(Written(Noise(50, 3), false));
  FlipStoredByte(root);
  const std::string text = Text(root);
  ReadOutcome r;
  // Old contents make an untouched payload visible; an empty buffer could not show the difference.
  r.payload.Append("kept", 4);
  r.result = QvAssetContainer::Read(reinterpret_cast<const uint8_t*>(text.data()), text.size(), r.schema, r.version,
                                    r.payload, r.meta);
  EXPECT_EQ(r.result, QvAssetContainer::kDigestMismatch);
  EXPECT_EQ(Bytes(r.payload), std::vector<uint8_t>({'k', 'e', 'p', 't'}));
  EXPECT_STREQ(r.schema.CStr(), "Ironwake:Vorn");
  EXPECT_EQ(r.version, 3u);
}

struct TextCase {
  const char* name;
  std::string text;
  int32_t read;
  int32_t header;
};

class AssetContainerText : public ::testing::TestWithParam<TextCase> {};

TEST_P(AssetContainerText, BothReadersAnswer) {
  EXPECT_EQ(ReadText(GetParam().text).result, GetParam().read);
  EXPECT_EQ(ReadHeaderText(GetParam().text), GetParam().header);
}

constexpr int32_t kNot = QvAssetContainer::kNotAContainer;

// HeaderOnly is where the readers part: without "encoded_data" Read refuses the text while
// ReadHeader accepts it. A null "meta" counts as absent, but an array is refused. BareData shows
// that schema, version, "md5" and "size" may all be missing; its "AAEC" decodes to the bytes 0, 1,
// 2. An object without members is refused by both.
INSTANTIATE_TEST_SUITE_P(
    Texts, AssetContainerText,
    ::testing::Values(TextCase{"Nothing", "", kNot, kNot}, TextCase{"NotJson", "{\"schema\": ", kNot, kNot},
                      TextCase{"ArrayRoot", "[{\"schema\": \"a\", \"encoded_data\": \"\"}]", kNot, kNot},
                      TextCase{"NumberRoot", "5", kNot, kNot}, TextCase{"NullRoot", "null", kNot, kNot},
                      TextCase{"EmptyObject", "{}", kNot, kNot},
                      TextCase{"HeaderOnly", "{\"schema\": \"Ironwake:Kesh\", \"version\": 1}", kNot, 0},
                      TextCase{"MetaNumber", "{\"schema\": \"a\", \"meta\": 5, \"encoded_data\": \"\"}", kNot, kNot},
                      TextCase{"MetaNull", "{\"schema\": \"a\", \"meta\": null, \"encoded_data\": \"\"}", 0, 0},
                      TextCase{"MetaArray", "{\"schema\": \"a\", \"meta\": [], \"encoded_data\": \"\"}", kNot, kNot},
                      TextCase{"BareData", "{\"encoded_data\": \"AAEC\"}", 0, 0}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(AssetContainer, ReadHeaderGivesTheHeaderAlone) {
  const std::string text = "{\"schema\": \"Ironwake:Ulvo\", \"version\": 4294967295, \"meta\": {\"pbn\": 64001}}";
  QvString schema;
  uint32_t version = 0;
  QvVariant meta;
  ASSERT_EQ(QvAssetContainer::ReadHeader(reinterpret_cast<const uint8_t*>(text.data()), text.size(), schema, version,
                                         meta),
            0);
  EXPECT_STREQ(schema.CStr(), "Ironwake:Ulvo");
  EXPECT_EQ(version, 4294967295u);
  EXPECT_EQ(meta.MemberConst("pbn").ToUInt32(), 64001u);
}

TEST(AssetContainer, VersionOutOfRangeReadsAsZero) {
  QvString schema;
  uint32_t version = 9;
  QvVariant meta;
  // One value below the range and one just above it (4294967296 is 2^32); both are read as 0, and
  // the call still succeeds.
  for (const std::string text : {"{\"schema\": \"a\", \"version\": -1}", "{\"schema\": \"a\", \"version\": 4294967296}"}) {
    ASSERT_EQ(QvAssetContainer::ReadHeader(reinterpret_cast<const uint8_t*>(text.data()), text.size(), schema,
                                           version, meta),
              0);
    EXPECT_EQ(version, 0u) << text;
  }
}

TEST(AssetContainer, HugeDecompressedSizeIsRefusedBeforeItIsAllocated) {
  // The result alone would prove little: reserving 4 GiB and then inflating only 300 bytes would
  // end in the same code. Only the allocation size tells the two apart.
  if (!LargestAllocation::Available()) GTEST_SKIP() << "allocations are seen only under a sanitizer";
  QvVariant root = Parsed(Written(Noise(300, 7), true));
  SetCompression(root, "decompressed_size", QvVariant(4294967295u));
  const std::string text = Text(root);
  int32_t result = 0;
  const size_t largest = LargestAllocation::During([&] { result = ReadText(text).result; });
  EXPECT_EQ(result, QvAssetContainer::kInflateFailed);
  EXPECT_LT(largest, size_t{1} << 20);
}

TEST(AssetContainer, ClaimBeyondZlibsRatioIsRefused) {
  const std::vector<uint8_t> payload(100000, 0);
  QvVariant root = Parsed(Written(payload, true));
  const uint64_t stored = Stored(root).size();
  // On success InflateSection frees the block it is given, so it must come from malloc and not
  // from a vector.
  uint8_t* data = static_cast<uint8_t*>(std::malloc(stored));
  std::memcpy(data, Stored(root).data(), stored);
  uint64_t size = stored;
  QvVariant compression = root.MemberConst("compression");
  // One byte past the ratio limit: 120 stored bytes, for instance, would give 120 * 1032 + 1 =
  // 123841. Zeros deflate to so little that this stays far under 64 MiB, so the ratio rule is the
  // one that refuses it.
  const uint32_t claim = static_cast<uint32_t>(stored * 1032 + 1);
  compression.Member("decompressed_size") = QvVariant(claim);
  int32_t result = 0;
  const size_t largest =
      LargestAllocation::During([&] { result = QvAssetContainer::InflateSection(compression, data, size); });
  EXPECT_EQ(result, QvAssetContainer::kInflateFailed);
  if (LargestAllocation::Available()) {
    // Inflating first would end in the same code, since only 100000 bytes come out; the absence of
    // a block of the claimed size shows that the claim was refused up front.
    EXPECT_LT(largest, claim);
  }
  EXPECT_EQ(size, stored);
  // The failed call left block and size as they were, so the same data can be tried again with the
  // true length.
  compression.Member("decompressed_size") = QvVariant(100000u);
  ASSERT_EQ(QvAssetContainer::InflateSection(compression, data, size), 0);
  EXPECT_EQ(size, 100000u);
  EXPECT_EQ(std::vector<uint8_t>(data, data + size), payload);
  std::free(data);
}

TEST(AssetContainer, DeflateSectionDescribesWhatItMade) {
  const std::vector<uint8_t> payload = Noise(2, 1);
  uint8_t* data = static_cast<uint8_t*>(std::malloc(payload.size()));
  std::memcpy(data, payload.data(), payload.size());
  uint64_t size = payload.size();
  QvVariant compression;
  ASSERT_EQ(QvAssetContainer::DeflateSection(data, size, compression), 0);
  EXPECT_STREQ(compression.MemberConst("type").GetString().CStr(), "zlib");
  EXPECT_EQ(compression.MemberConst("decompressed_size").ToUInt32(), 2u);
  EXPECT_GT(size, 2u);  // a short payload grows, and still deflates
  ASSERT_EQ(QvAssetContainer::InflateSection(compression, data, size), 0);
  EXPECT_EQ(std::vector<uint8_t>(data, data + size), payload);
  // Each successful call swapped the block for a new one and freed the old, so just the last is
  // left to free.
  std::free(data);
}

TEST(AssetContainer, LockedOutputCannotBeWritten) {
  QvBuffer out;
  out.Append("x", 1);
  // out keeps its lock during Write. The payload and header are in order, so the refusal comes at
  // the last step, after the JSON object has been built.
  out.LockData();
  QvBuffer payload;
  payload.Append("abc", 3);
  EXPECT_EQ(QvAssetContainer::Write(QvString("s"), 1, QvVariant(), payload, false, out), QvAssetContainer::kCannotWrite);
}

}  // namespace
