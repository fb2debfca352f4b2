/*
 * Checks how QvImpulseResponse reads itself from an asset container and writes itself back.
 * Container wraps payload bytes and a meta value under a schema and a version, and the tests pass
 * the result to Load and ReadInfo and compare result codes, names and store fields. The refusal
 * cases run both readers on one object, Load first, so the fields checked at the end cover both.
 * The save test goes the other way: a blob or a WAV is loaded, saved, and read again by the loader
 * that fits the saved form.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugin/core/assets/asset_container.h"
#include "plugin/core/audio_files/iff_common.h"
#include "plugin/core/ir/impulse_response.h"
#include "plugin/core/ir/ir_blob.h"
#include "plugin/core/testing/ir_test_images.h"

namespace {

using namespace IRTestImages;

// An empty vector skips the Append and gives a container without payload bytes. The check is an
// EXPECT because an ASSERT cannot return from a function with a value.
QvBuffer Container(const char* schema, uint32_t version, const QvVariant& meta, const std::vector<uint8_t>& bytes) {
  QvBuffer payload;
  if (!bytes.empty()) payload.Append(bytes.data(), bytes.size());
  QvBuffer out;
  EXPECT_EQ(QvAssetContainer::Write(QvString(schema), version, meta, payload, false, out), 0);
  return out;
}

// pbn goes in as a signed integer and the other two as unsigned; the loader must take both kinds,
// since the getters are compared as unsigned.
QvVariant StoreMeta(int32_t pbn, uint32_t premium, uint32_t original) {
  QvVariant meta;
  meta.MakeDictionary();
  meta.Member("pbn") = QvVariant(pbn);
  meta.Member("premium") = QvVariant(premium);
  meta.Member("original") = QvVariant(original);
  return meta;
}

// Built on the first call and returned by reference, so separate calls for data() and size() speak
// of the same image.
const std::vector<uint8_t>& IRWav() {
  static const std::vector<uint8_t> image = Wav(1, 1, 48000, 16, Pcm16(Decay(500)), "Hall");
  return image;
}

TEST(ImpulseResponseAsset, LoadsTheWavPayloadWithItsStoreFields) {
  const QvBuffer c = Container("QvImpulseResponse", 1, StoreMeta(64001, 1, 1), IRWav());
  QvImpulseResponse ir;
  ASSERT_EQ(ir.Load(c.GetBlock(), c.GetLength(), QvString("asset.yqir"), true), 0);
  EXPECT_EQ(ir.GetPremium(), 1u);
  EXPECT_EQ(ir.GetOriginal(), 1u);
  EXPECT_EQ(ir.GetPbn(), 64001u);
  EXPECT_STREQ(ir.GetName().CStr(), "Hall");

  // ReadInfo fills the store fields from the same bytes but makes no audio file.
  QvImpulseResponse info;
  ASSERT_EQ(info.ReadInfo(c.GetBlock(), c.GetLength()), 0);
  EXPECT_EQ(info.GetPbn(), 64001u);
  EXPECT_EQ(info.GetAudioFile(), nullptr);
}

// Load and ReadInfo have separate expected codes because they differ for the same bytes: without a
// payload Load fails while ReadInfo gives 0.
struct AssetCase {
  const char* name;
  QvBuffer container;
  int32_t load;
  int32_t readInfo;
  // The WAV reader's failure leaves its new file object, without data.
  bool fileLeft = false;
};

class ImpulseResponseAssetRefused : public ::testing::TestWithParam<AssetCase> {};

// The file is checked between the two calls, so it shows what Load alone left behind. The sum of 0
// stands for both fields being 0.
TEST_P(ImpulseResponseAssetRefused, LoadAndReadInfoAnswer) {
  const AssetCase& c = GetParam();
  QvImpulseResponse ir;
  EXPECT_EQ(ir.Load(c.container.GetBlock(), c.container.GetLength(), QvString("a"), true), c.load);
  EXPECT_EQ(ir.GetAudioFile() != nullptr, c.fileLeft);
  EXPECT_EQ(ir.ReadInfo(c.container.GetBlock(), c.container.GetLength()), c.readInfo);
  EXPECT_EQ(ir.GetPremium() + ir.GetPbn(), 0u);
}

// Raw bytes without the terminating zero and without the container writer, which makes a broken
// JSON header possible.
QvBuffer Text(const char* text) {
  QvBuffer b;
  b.Append(text, std::strlen(text));
  return b;
}

// OtherSchema differs in the case of its last letter, so the schema match is case-sensitive. The
// cases where ReadInfo gives 0 have an empty meta, which keeps premium and pbn at 0 as the test
// demands.
INSTANTIATE_TEST_SUITE_P(
    Assets, ImpulseResponseAssetRefused,
    ::testing::Values(
        AssetCase{"Version2", Container("QvImpulseResponse", 2, StoreMeta(64001, 1, 0), IRWav()),
                  QvImpulseResponse::kWrongVersion, QvImpulseResponse::kNotIRAsset},
        // The container readers refuse such a meta before the IR can look.
        AssetCase{"MetaAString", Container("QvImpulseResponse", 1, QvVariant::FromCString("text"), IRWav()),
                  QvAssetContainer::kNotAContainer, QvImpulseResponse::kNotContainer},
        AssetCase{"OtherSchema", Container("QvImpulseResponsE", 1, QvVariant(), IRWav()),
                  QvImpulseResponse::kNotIRAsset, QvImpulseResponse::kNotIRAsset},
        AssetCase{"NoPayload", Container("QvImpulseResponse", 1, QvVariant(), {}), QvImpulseResponse::kNotIRAsset, 0},
        AssetCase{"NotJson", Text("{\"schema\": "), QvAssetContainer::kNotAContainer,
                  QvImpulseResponse::kNotContainer},
        AssetCase{"PayloadNotWav", Container("QvImpulseResponse", 1, QvVariant(), Aiff48k(1, 8, {1, 2})), QvIFF::kBadFile, 0,
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each call breaks one condition: a null pointer with a length, then a valid pointer with length
// 0.
TEST(ImpulseResponseAsset, EmptyInputIsABadArgument) {
  QvImpulseResponse ir;
  EXPECT_EQ(ir.Load(nullptr, 5, QvString("a"), true), QvImpulseResponse::kBadArgument);
  const uint8_t one = '{';
  EXPECT_EQ(ir.ReadInfo(&one, 0), QvImpulseResponse::kBadArgument);
}

TEST(ImpulseResponseAsset, PremiumSavesAContainerOthersTheirFile) {
  // A stored premium blob.
  std::vector<uint8_t> blob(QvIRBlob::BlobSize(QvIRBlob::kHeaderSize, 3, 1));
  // The blob's bytes start as zeros, so its three samples are 0.0 once the header is stored.
  QvIRBlob::Header h;
  h.name = "Vault";
  h.premium = 1;
  h.original = 1;
  h.pbn = 70000;
  h.count = 3;
  h.channels = 1;
  QvIRBlob::StoreHeader(blob.data(), h);
  QvImpulseResponse premium;
  ASSERT_EQ(premium.LoadBlob(blob.data(), blob.size()), 0);

  QvBuffer saved;
  QvVariant info;
  info.MakeDictionary();
  ASSERT_EQ(premium.Save(saved, info), 0);
  EXPECT_EQ(info.MemberConst("type").ToInt32(), 9);
  EXPECT_STREQ(info.MemberConst("name").GetString().CStr(), "Vault");
  EXPECT_EQ(info.MemberConst("tradewell").MemberConst("pbn").ToUInt32(), 70000u);
  // Premium audio was saved as a container, so it comes back through Load; the WAV below comes
  // back through LoadWAV.
  QvImpulseResponse back;
  ASSERT_EQ(back.Load(saved.GetBlock(), saved.GetLength(), QvString("x"), true), 0);
  EXPECT_EQ(back.GetPbn(), 70000u);
  EXPECT_EQ(back.GetOriginal(), 1u);
  EXPECT_STREQ(back.GetName().CStr(), "Vault");
  EXPECT_EQ(back.GetAudioFile()->GetSampleFormat(), QvAudioFile::kSampleFormatFloat);

  QvImpulseResponse plain;
  ASSERT_EQ(plain.LoadWAV(IRWav().data(), IRWav().size(), QvString("x"), true), 0);
  QvBuffer file;
  ASSERT_EQ(plain.Save(file, info), 0);
  EXPECT_EQ(info.MemberConst("type").ToInt32(), 7);
  EXPECT_EQ(std::memcmp(file.GetBlock(), "RIFF", 4), 0);
  QvImpulseResponse reread;
  EXPECT_EQ(reread.LoadWAV(file.GetBlock(), file.GetLength(), QvString("y"), true), 0);
  // The name stored in the file wins over the "y" passed as source name.
  EXPECT_STREQ(reread.GetName().CStr(), "Hall");

  QvImpulseResponse none;
  EXPECT_EQ(none.Save(file, info), QvImpulseResponse::kNoAudio);
}

}  // namespace
