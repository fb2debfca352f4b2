#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui/toolkit/core/zq_variant.h"

namespace {

TEST(ZqVariant, DefaultIsTheEmptyValue) {
  const ZqVariant v;
  EXPECT_EQ(v.Type(), kZqVariantPointer);
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_TRUE(ZqVariant::FromString(nullptr).IsEmpty());
  int x = 0;
  EXPECT_FALSE(ZqVariant::FromPointer(&x).IsEmpty());
}

TEST(ZqVariant, NumbersKeepTheirTypeAndValue) {
  EXPECT_EQ(ZqVariant::FromInt8(-3).Int8(), -3);
  EXPECT_EQ(ZqVariant::FromUInt8(250).UInt8(), 250);
  EXPECT_EQ(ZqVariant::FromInt32(-70000).Int32(), -70000);
  EXPECT_EQ(ZqVariant::FromUInt32(0xFFFFFFFFu).UInt32(), 0xFFFFFFFFu);
  EXPECT_EQ(ZqVariant::FromInt64(-(int64_t{1} << 40)).Int64(), -(int64_t{1} << 40));
  EXPECT_EQ(ZqVariant::FromUInt64(~uint64_t{0}).UInt64(), ~uint64_t{0});
  EXPECT_EQ(ZqVariant::FromFloat(0.25f).Float(), 0.25f);
  // Another type's reader answers 0.
  EXPECT_EQ(ZqVariant::FromInt32(5).UInt32(), 0u);
  EXPECT_EQ(ZqVariant::FromInt32(5).Type(), kZqVariantInt32);
}

TEST(ZqVariant, HeapValuesAreCopiedDeeply) {
  ZqFont font("Liberation Sans", kZqFamilyVariable, kZqWeightBold);
  const ZqVariant values[] = {ZqVariant::FromString("knob"),          ZqVariant::FromRect(ZqRect(1, 2, 3, 4)),
                              ZqVariant::FromPoint(ZqPoint(5, 6)),     ZqVariant::FromSize(ZqPoint(7, 8)),
                              ZqVariant::FromColor(ZqColor(1, 2, 3)), ZqVariant::FromFont(font)};
  const ZqVariantType types[] = {kZqVariantString, kZqVariantRect,  kZqVariantPoint,
                                 kZqVariantSize,   kZqVariantColor, kZqVariantFont};
  for (size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(values[i].Type(), types[i]);
    ZqVariant copy(values[i]);
    ZqVariant assigned;
    assigned = values[i];
    EXPECT_EQ(copy.Type(), types[i]);
    EXPECT_EQ(assigned.Type(), types[i]);
  }
  const ZqVariant text = ZqVariant::FromString("knob");
  ZqVariant copy = text;
  EXPECT_NE(copy.String(), text.String());
  EXPECT_STREQ(copy.String(), "knob");
  EXPECT_EQ(*ZqVariant(values[1]).Rect(), ZqRect(1, 2, 3, 4));
  EXPECT_NE(ZqVariant(values[1]).Rect(), values[1].Rect());
  EXPECT_EQ(*ZqVariant(values[3]).Point(), ZqPoint(7, 8));
  EXPECT_EQ(*ZqVariant(values[4]).Color(), ZqColor(1, 2, 3));
  EXPECT_EQ(ZqVariant(values[5]).Font()->FaceName(), "Liberation Sans");
  EXPECT_EQ(ZqVariant(values[5]).Font()->weight, kZqWeightBold);
}

TEST(ZqVariant, AStringCopyTakesOnlyTheSourcesOwnBytes) {
  // A one-byte heap block: any read past the NUL shows under AddressSanitizer.
  char* source = new char[1];
  source[0] = '\0';
  const ZqVariant empty = ZqVariant::FromString(source);
  delete[] source;
  const ZqVariant copy = empty;
  EXPECT_STREQ(copy.String(), "");
  const std::string long_text(5000, 'x');
  EXPECT_EQ(std::strlen(ZqVariant(ZqVariant::FromString(long_text.c_str())).String()), 5000u);
}

TEST(ZqVariant, ClearAndMoveLeaveTheEmptyValue) {
  ZqVariant v = ZqVariant::FromString("gain");
  ZqVariant moved = std::move(v);
  EXPECT_TRUE(v.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved-from variant is empty
  EXPECT_STREQ(moved.String(), "gain");
  moved = ZqVariant::FromRect(ZqRect(0, 0, 2, 2));
  EXPECT_EQ(moved.String(), nullptr);
  moved.Clear();
  EXPECT_TRUE(moved.IsEmpty());
  const ZqVariant& alias = moved;
  moved = alias;  // assigning itself keeps it
  EXPECT_TRUE(moved.IsEmpty());
}

}  // namespace
