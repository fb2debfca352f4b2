/*
 * Checks TradewellPreset by building preset images and asset containers in memory and running them
 * through Save, Load and ReadInfo. Image makes the raw preset bytes, Container wraps them with
 * freely chosen "meta" fields, and Word and Bytes look into the payload that comes back. Because
 * the image and the meta are set separately, a test can make them disagree and see which one wins.
 * The parameterised suites cover the store-field rule, the schema and version check and the
 * product byte; the plain tests cover round trips, short payloads, absent data and damaged
 * containers.
 */
#include "plugin/core/assets/tradewell_preset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/qv_json.h"
#include "plugin/core/assets/asset_container.h"

namespace {

// Well past the 21 bytes that the store fields reach, so there is a long tail whose survival the
// tests can check.
constexpr size_t kImageSize = 11530;

// A preset image: size, version, product, store fields, category, name, and
// varied bytes after them.
std::vector<uint8_t> Image(uint8_t product, uint32_t pbn, uint32_t premium, uint32_t original) {
  std::vector<uint8_t> image(kImageSize);
  // The seed is fixed, so equal arguments give equal images and a test may build the same one
  // twice. The filler comes from bits 16 to 23 because the low bits of such a generator repeat
  // after a short cycle.
  uint32_t seed = 40;
  for (auto& b : image) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8_t>(seed >> 16);
  }
  // Stores a word little-endian, one byte at a time, since the fields at 9, 13 and 17 are not
  // aligned. For example 64000 (0xFA00) at 9 becomes 00 FA 00 00 in bytes 9 to 12.
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put(0, kImageSize);
  put(4, 1);
  image[8] = product;
  put(9, pbn);
  put(13, premium);
  put(17, original);
  return image;
}

// The counterpart of put in Image. The top byte is widened before its shift, because as an int a
// value of 0x80 or more would be shifted into the sign bit. The caller makes sure that four bytes
// exist at that place.
uint32_t Word(const QvBuffer& image, size_t at) {
  const uint8_t* b = image.GetBlock();
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// An empty vector may hand out a null data pointer, so Append is skipped for it and the buffer
// stays empty.
QvBuffer Buffer(const std::vector<uint8_t>& bytes) {
  QvBuffer b;
  if (!bytes.empty()) b.Append(bytes.data(), bytes.size());
  return b;
}

std::vector<uint8_t> Bytes(const QvBuffer& buffer) {
  return std::vector<uint8_t>(buffer.GetBlock(), buffer.GetBlock() + buffer.GetLength());
}

// A market-preset container with the given fields of "meta" (a negative
// value leaves a member out; no meta at all when every one is).
QvBuffer Container(const std::vector<uint8_t>& image, int64_t pbn, int64_t premium, int64_t original,
                   const char* schema = "Ironwake:Vorn", uint32_t version = 1) {
  QvVariant meta;
  // With three negative values meta stays an empty variant, which is a different case from a
  // dictionary without members. The signedness of each member follows what TradewellPreset::Save
  // writes: pbn signed, the other two unsigned.
  if (pbn >= 0 || premium >= 0 || original >= 0) {
    meta.MakeDictionary();
    if (pbn >= 0) meta.Member("pbn") = QvVariant(static_cast<int32_t>(pbn));
    if (premium >= 0) meta.Member("premium") = QvVariant(static_cast<uint32_t>(premium));
    if (original >= 0) meta.Member("original") = QvVariant(static_cast<uint32_t>(original));
  }
  QvBuffer out;
  // A fatal ASSERT needs a function returning void, so a failed write is only recorded here and
  // the test goes on with whatever out holds.
  EXPECT_EQ(QvAssetContainer::Write(QvString(schema), version, meta, Buffer(image), true, out), 0);
  return out;
}

// The image's own fields already satisfy the store-field rule, so Load writes the same values back
// over them and the payload can be compared with the image byte for byte.
TEST(TradewellPreset, StorePresetSavesAndLoadsWhole) {
  const std::vector<uint8_t> image = Image(3, 64000, 1, 1);
  TradewellPreset saved(Buffer(image));
  EXPECT_STREQ(saved.GetSchema().CStr(), "Ironwake:Vorn");
  EXPECT_EQ(saved.GetPbn(), 64000);
  QvBuffer out;
  ASSERT_EQ(saved.Save(out), 0);

  TradewellPreset loaded;
  ASSERT_EQ(loaded.Load(out.GetBlock(), out.GetLength()), 0);
  EXPECT_EQ(loaded.GetPremium(), 1);
  EXPECT_EQ(loaded.GetPbn(), 64000);
  EXPECT_EQ(loaded.GetOriginal(), 1);
  EXPECT_STREQ(loaded.GetSchema().CStr(), "Ironwake:Vorn");
  EXPECT_EQ(Bytes(loaded.GetPayload()), image);

  TradewellPreset info;
  ASSERT_EQ(info.ReadInfo(out.GetBlock(), out.GetLength()), 0);
  EXPECT_EQ(info.GetPremium(), 1);
  EXPECT_EQ(info.GetPbn(), 64000);
  EXPECT_EQ(info.GetOriginal(), 1);
  EXPECT_EQ(info.GetPayload().GetLength(), 0u);
}

TEST(TradewellPreset, SaveWritesACompressedContainerWithTheFields) {
  TradewellPreset preset(Buffer(Image(1, 73999, 1, 0)));
  QvBuffer out;
  ASSERT_EQ(preset.Save(out), 0);
  QvVariant root;
  // Parsing the output as plain JSON checks the member names and values without relying on Load,
  // which could share a mistake with Save.
  ASSERT_TRUE(QvJson::Parse(out, root));
  EXPECT_STREQ(root.MemberConst("schema").GetString().CStr(), "Ironwake:Kesh");
  EXPECT_EQ(root.MemberConst("version").ToUInt32(), 1u);
  EXPECT_EQ(root.MemberConst("compression").GetType(), kQvVariantDictionary);
  const QvVariant& meta = root.MemberConst("meta");
  EXPECT_EQ(meta.GetCount(), 3u);
  EXPECT_EQ(meta.MemberConst("pbn").ToInt32(), 73999);
  EXPECT_EQ(meta.MemberConst("premium").ToUInt32(), 1u);
  EXPECT_EQ(meta.MemberConst("original").ToUInt32(), 0u);
}

TEST(TradewellPreset, SaveOfAPresetThatIsNoStorePresetWritesNothing) {
  // The item number is in range, so the refusal can come only from premium being 0.
  TradewellPreset preset(Buffer(Image(3, 64000, 0, 1)));
  QvBuffer out;
  EXPECT_EQ(preset.Save(out), TradewellPreset::kNotPremium);
  EXPECT_EQ(out.GetLength(), 0u);
}

// The store-field rule, applied to what "meta" says.
struct FieldCase {
  const char* name;
  int64_t pbn, premium, original;  // -1: the member is left out
  // What the getters, and the words in the loaded image, must show once the rule has been applied.
  int32_t expectPbn, expectPremium, expectOriginal;
};

class TradewellPresetFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(TradewellPresetFields, AreKeptOnlyForStorePresets) {
  const FieldCase& c = GetParam();
  // The image holds 1234, 9 and 9, values that no case expects. A field that Load failed to
  // overwrite, or took from the image instead of from "meta", would therefore show up.
  const std::vector<uint8_t> image = Image(3, 1234, 9, 9);
  const QvBuffer container = Container(image, c.pbn, c.premium, c.original);
  TradewellPreset preset;
  ASSERT_EQ(preset.Load(container.GetBlock(), container.GetLength()), 0);
  EXPECT_EQ(preset.GetPbn(), c.expectPbn);
  EXPECT_EQ(preset.GetPremium(), c.expectPremium);
  EXPECT_EQ(preset.GetOriginal(), c.expectOriginal);
  // The image carries the fields as the rule left them, and nothing else
  // changed.
  const QvBuffer& loaded = preset.GetPayload();
  // Fatal, because the checks below read the payload by offset and would run past the end of a
  // shorter one.
  ASSERT_EQ(loaded.GetLength(), kImageSize);
  EXPECT_EQ(Word(loaded, 9), static_cast<uint32_t>(c.expectPbn));
  EXPECT_EQ(Word(loaded, 13), static_cast<uint32_t>(c.expectPremium));
  EXPECT_EQ(Word(loaded, 17), static_cast<uint32_t>(c.expectOriginal));
  EXPECT_TRUE(std::equal(image.begin(), image.begin() + 9, loaded.GetBlock()));
  EXPECT_TRUE(std::equal(image.begin() + 21, image.end(), loaded.GetBlock() + 21));

  // The header alone must lead to the same three fields as the full load did.
  TradewellPreset info;
  ASSERT_EQ(info.ReadInfo(container.GetBlock(), container.GetLength()), 0);
  EXPECT_EQ(info.GetPbn(), c.expectPbn);
  EXPECT_EQ(info.GetPremium(), c.expectPremium);
  EXPECT_EQ(info.GetOriginal(), c.expectOriginal);
}

// Both ends of the number range, 64000 and 73999, are accepted. A number outside it, or a premium
// other than exactly 1, clears all three fields, yet the load still succeeds: 74000 with premium 1
// and original 1 gives 0, 0, 0. An original other than 1 only clears itself, and a member left out
// counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Metas, TradewellPresetFields,
    ::testing::Values(FieldCase{"StorePreset", 64000, 1, 1, 64000, 1, 1},
                      FieldCase{"LastNumber", 73999, 1, 0, 73999, 1, 0},
                      FieldCase{"NumberPastTheRange", 74000, 1, 1, 0, 0, 0},
                      FieldCase{"NumberBeforeTheRange", 63999, 1, 1, 0, 0, 0},
                      FieldCase{"OriginalOtherThanOne", 70000, 1, 5, 70000, 1, 0},
                      FieldCase{"PremiumTwo", 70000, 2, 1, 0, 0, 0},
                      FieldCase{"NotPremium", 70000, 0, 1, 0, 0, 0},
                      FieldCase{"NoOriginal", 65000, 1, -1, 65000, 1, 0},
                      FieldCase{"NoPremium", 65000, -1, 1, 0, 0, 0},
                      FieldCase{"NoMeta", -1, -1, -1, 0, 0, 0}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

// Load and ReadInfo have separate expected results because they report a version mismatch with
// different codes.
struct SchemaCase {
  const char* name;
  const char* schema;
  uint32_t version;
  int32_t load;
  int32_t info;
};

class TradewellPresetSchema : public ::testing::TestWithParam<SchemaCase> {};

TEST_P(TradewellPresetSchema, DecidesWhatIsAMarketPreset) {
  const QvBuffer container = Container(Image(3, 64000, 1, 1), 64000, 1, 1, GetParam().schema, GetParam().version);
  TradewellPreset loaded;
  QvBuffer before;
  EXPECT_EQ(loaded.Load(container.GetBlock(), container.GetLength()), GetParam().load);
  TradewellPreset info;
  EXPECT_EQ(info.ReadInfo(container.GetBlock(), container.GetLength()), GetParam().info);
  // A refused container must leave nothing behind in a fresh object. The fields are joined with a
  // bitwise or, which is 0 only when all three are.
  if (GetParam().load != 0) {
    EXPECT_EQ(loaded.GetPayload().GetLength(), 0u);
    EXPECT_EQ(loaded.GetPremium() | loaded.GetPbn() | loaded.GetOriginal(), 0);
  }
}

// The family text is looked for anywhere in the schema, so text before it does no harm, but its
// case and its colon count. A version other than 1 gives kOtherVersion from Load and
// kNotAMarketPreset from ReadInfo, whether it is higher or lower.
INSTANTIATE_TEST_SUITE_P(
    Schemas, TradewellPresetSchema,
    ::testing::Values(SchemaCase{"Vorn", "Ironwake:Vorn", 1, 0, 0},
                      // Another variant's preset loads; its image is refused later by its product byte.
                      SchemaCase{"Ulvo", "Ironwake:Ulvo", 1, 0, 0},
                      SchemaCase{"TextBeforeTheFamily", "xIronwake:Vorn", 1, 0, 0},
                      SchemaCase{"FamilyWithoutColon", "Ironwake Vorn", 1, TradewellPreset::kNotAMarketPreset,
                                 TradewellPreset::kNotAMarketPreset},
                      SchemaCase{"FamilyInOtherCase", "ironwake:Vorn", 1, TradewellPreset::kNotAMarketPreset,
                                 TradewellPreset::kNotAMarketPreset},
                      SchemaCase{"ImpulseResponse", "QvImpulseResponse", 1, TradewellPreset::kNotAMarketPreset,
                                 TradewellPreset::kNotAMarketPreset},
                      SchemaCase{"Version2", "Ironwake:Vorn", 2, TradewellPreset::kOtherVersion,
                                 TradewellPreset::kNotAMarketPreset},
                      SchemaCase{"Version0", "Ironwake:Vorn", 0, TradewellPreset::kOtherVersion,
                                 TradewellPreset::kNotAMarketPreset}),
    [](const ::testing::TestParamInfo<SchemaCase>& info) { return info.param.name; });

TEST(TradewellPreset, ImpulseResponseContainerIsNoMarketPreset) {
  const std::vector<uint8_t> samples(400, 3);
  QvBuffer container;
  // This container comes from the impulse-response writer itself, so the refusal is tested against
  // a schema that the writer chose and not one typed into the test.
  ASSERT_EQ(QvAssetContainer::WriteImpulseResponse(samples.data(), samples.size(), QvVariant(), 1, container), 0);
  TradewellPreset preset;
  EXPECT_EQ(preset.Load(container.GetBlock(), container.GetLength()), TradewellPreset::kNotAMarketPreset);
  EXPECT_EQ(preset.ReadInfo(container.GetBlock(), container.GetLength()), TradewellPreset::kNotAMarketPreset);
}

TEST(TradewellPreset, PayloadTooShortForTheFieldsIsRefusedAndLeftAlone) {
  for (const size_t length : {0, 1, 20}) {
    const std::vector<uint8_t> image = Image(3, 64000, 1, 1);
    const QvBuffer container = Container(std::vector<uint8_t>(image.begin(), image.begin() + length), 64000, 1, 1);
    // The object starts with a full payload, so the comparison below shows that a refused Load
    // does not replace it. The longest refused length, 20, is one byte short of the end of the
    // last field.
    TradewellPreset preset(Buffer(image));
    EXPECT_EQ(preset.Load(container.GetBlock(), container.GetLength()), TradewellPreset::kNotAMarketPreset)
        << length;
    EXPECT_EQ(Bytes(preset.GetPayload()), image);
  }
  // The shortest payload accepted: the last field fills bytes 17 to 20. The payload is all zeros,
  // so the 1 found there must have been written by Load from "meta".
  const QvBuffer exact = Container(std::vector<uint8_t>(21, 0), 64000, 1, 1);
  TradewellPreset preset;
  ASSERT_EQ(preset.Load(exact.GetBlock(), exact.GetLength()), 0);
  EXPECT_EQ(Word(preset.GetPayload(), 17), 1u);
}

// A null pointer with a size and a valid pointer with size 0 must each be refused on their own.
TEST(TradewellPreset, NoDataIsABadArgument) {
  TradewellPreset preset;
  const uint8_t byte = '{';
  EXPECT_EQ(preset.Load(nullptr, 10), TradewellPreset::kNoData);
  EXPECT_EQ(preset.Load(&byte, 0), TradewellPreset::kNoData);
  EXPECT_EQ(preset.ReadInfo(nullptr, 10), TradewellPreset::kNoData);
  EXPECT_EQ(preset.ReadInfo(&byte, 0), TradewellPreset::kNoData);
}

TEST(TradewellPreset, ContainerFaultsComeBackUnchanged) {
  // The container reader turns down a "meta" that is no object before TradewellPreset sees it, so
  // its code comes back and not kBadMeta.
  const std::string meta5 =
      "{\"schema\": \"Ironwake:Vorn\", \"version\": 1, \"meta\": 5, \"encoded_data\": \"\"}";
  TradewellPreset preset;
  const uint8_t* text = reinterpret_cast<const uint8_t*>(meta5.data());
  EXPECT_EQ(preset.Load(text, meta5.size()), QvAssetContainer::kNotAContainer);
  EXPECT_EQ(preset.ReadInfo(text, meta5.size()), QvAssetContainer::kNotAContainer);

  // The header of a preset whose payload was changed still reads.
  QvBuffer container = Container(Image(3, 64000, 1, 1), 64000, 1, 1);
  std::string changed(reinterpret_cast<const char*>(container.GetBlock()), container.GetLength());
  const size_t data = changed.find("\"encoded_data\"");
  ASSERT_NE(data, std::string::npos);
  // The quoted key is 14 characters long, so the search from data + 15 starts behind its closing
  // quote and the colon, and finds the quote that opens the value. Another 40 characters on lies
  // inside the encoded text.
  const size_t at = changed.find('"', data + 15) + 40;
  // Picks a letter that differs from the present one but is still valid base64, so the text
  // decodes and the damage only shows when it is inflated.
  changed[at] = changed[at] == 'A' ? 'B' : 'A';
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(changed.data());
  EXPECT_EQ(preset.Load(bytes, changed.size()), QvAssetContainer::kInflateFailed);
  EXPECT_EQ(preset.ReadInfo(bytes, changed.size()), 0);
  // The failed Load above set the fields to 0, so this number was read by ReadInfo.
  EXPECT_EQ(preset.GetPbn(), 64000);
}

struct ProductCase {
  uint8_t product;
  const char* schema;
};

class TradewellPresetProduct : public ::testing::TestWithParam<ProductCase> {};

TEST_P(TradewellPresetProduct, NamesTheSchema) {
  // The store fields are all 0, so the schema can depend on nothing but the product byte.
  TradewellPreset preset(Buffer(Image(GetParam().product, 0, 0, 0)));
  EXPECT_STREQ(preset.GetSchema().CStr(), GetParam().schema);
  EXPECT_EQ(preset.GetVersion(), 1);
}

// 0 and 4 lie just outside the known products 1 to 3 and give the family name with nothing after
// the colon.
INSTANTIATE_TEST_SUITE_P(Products, TradewellPresetProduct,
                         ::testing::Values(ProductCase{3, "Ironwake:Vorn"}, ProductCase{1, "Ironwake:Kesh"},
                                           ProductCase{2, "Ironwake:Ulvo"}, ProductCase{0, "Ironwake:"},
                                           ProductCase{4, "Ironwake:"}));

}  // namespace
