/*
 * Stores values in the host's attribute list under string ids and reads them back through the
 * typed getters. The fixture makes a fresh list for each test, so ids and counts do not carry
 * over. The cases fix the answers for a wrong type, a missing id and null input, show that binary
 * data belongs to the list once set, and cut strings to the reader's buffer.
 */
#include "platform/vst3/hosting/attribute_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/vst3/interface_ptr.h"

namespace Steinberg::Hosting {
namespace {

class AttributeListTest : public ::testing::Test {
 protected:
  // The new list starts with one reference, which adopt takes over without adding another, so the
  // list goes with the fixture.
  InterfacePtr<AttributeList> list_ = InterfacePtr<AttributeList>::adopt(new AttributeList);
};

TEST_F(AttributeListTest, NumbersRoundTripAsTheirOwnTypeOnly) {
  ASSERT_EQ(list_->setInt("AttrId_HostIndex", -7), kResultOk);
  ASSERT_EQ(list_->setFloat("AttrId_HostParamValue", 0.625), kResultOk);
  int64 i = 0;
  double d = 0;
  EXPECT_EQ(list_->getInt("AttrId_HostIndex", i), kResultOk);
  EXPECT_EQ(i, -7);
  EXPECT_EQ(list_->getFloat("AttrId_HostParamValue", d), kResultOk);
  EXPECT_EQ(d, 0.625);
  EXPECT_EQ(list_->getFloat("AttrId_HostIndex", d), kResultFalse);
  EXPECT_EQ(list_->getInt("missing", i), kResultFalse);
  EXPECT_EQ(list_->setInt(nullptr, 1), kInvalidArgument);
  // A second set replaces the value, and its type.
  ASSERT_EQ(list_->setFloat("AttrId_HostIndex", 1.5), kResultOk);
  EXPECT_EQ(list_->getInt("AttrId_HostIndex", i), kResultFalse);
  // Two ids are stored: the set with a null id added nothing, and changing the type reused the
  // entry.
  EXPECT_EQ(list_->size(), 2u);
}

TEST_F(AttributeListTest, BinaryBlocksKeepTheirExactSize) {
  for (uint32 size : {0u, 1u, 16u, 4096u, 8304u}) {
    std::vector<uint8> bytes(size);
    for (uint32 k = 0; k < size; ++k) bytes[k] = static_cast<uint8>(k * 7 + 3);
    ASSERT_EQ(list_->setBinary("AttrId_ResponseData", bytes.data(), size), kResultOk) << size;
    const void* data = nullptr;
    // Starts at a value no case uses, so the empty block passes only if getBinary really writes 0.
    uint32 got = 12345;
    ASSERT_EQ(list_->getBinary("AttrId_ResponseData", data, got), kResultOk) << size;
    EXPECT_EQ(got, size);
    // An empty vector may give a null pointer, which memcmp must not be handed even for zero
    // bytes.
    if (size > 0) {
      EXPECT_EQ(std::memcmp(data, bytes.data(), size), 0) << size;
    }
  }
  EXPECT_EQ(list_->setBinary("x", nullptr, 4), kInvalidArgument);
  EXPECT_EQ(list_->setBinary("x", nullptr, 0), kResultOk);
}

TEST_F(AttributeListTest, BinaryIsCopiedWhenSet) {
  uint8 bytes[4] = {1, 2, 3, 4};
  ASSERT_EQ(list_->setBinary("AttrId_MessageID", bytes, 4), kResultOk);
  bytes[0] = 9;
  const void* data = nullptr;
  uint32 size = 0;
  ASSERT_EQ(list_->getBinary("AttrId_MessageID", data, size), kResultOk);
  EXPECT_EQ(static_cast<const uint8*>(data)[0], 1);
}

TEST_F(AttributeListTest, StringsAreCutToTheRoomWithATerminator) {
  ASSERT_EQ(list_->setString("name", u"Ironwake: Vorn"), kResultOk);
  Vst::TChar text[64];
  ASSERT_EQ(list_->getString("name", text, sizeof text), kResultOk);
  EXPECT_EQ(std::u16string(text), u"Ironwake: Vorn");
  Vst::TChar small[5];
  std::fill(std::begin(small), std::end(small), u'#');
  ASSERT_EQ(list_->getString("name", small, sizeof small), kResultOk);
  // Five units leave room for four characters and the terminator.
  EXPECT_EQ(std::u16string(small), u"Iron");
  // An odd byte count rounds down to whole units: two, one for the text.
  ASSERT_EQ(list_->getString("name", small, 5), kResultOk);
  EXPECT_EQ(std::u16string(small), u"I");
  // One byte holds no whole unit, so not even the terminator fits.
  EXPECT_EQ(list_->getString("name", small, 1), kInvalidArgument);
  EXPECT_EQ(list_->getString("missing", text, sizeof text), kResultFalse);
  EXPECT_EQ(list_->setString("name", nullptr), kInvalidArgument);
}

}  // namespace
}  // namespace Steinberg::Hosting
