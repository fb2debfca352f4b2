#include <gtest/gtest.h>

#include <memory>

#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_widget_flags.h"

namespace {

constexpr uint64_t kLabelKey = ZqFourCC("labl");
constexpr uint64_t kAreaKey = ZqFourCC("area");

class ZqWidgetCopy : public GraphicsTest {};

TEST_F(ZqWidgetCopy, ADeepCopyTakesDataAppearanceAndClonedChildren) {
  ZqImage* image = MakeImage(8, 8);
  ZqImage* tile = MakeImage(4, 4);
  ASSERT_TRUE(image && tile);

  TestWidget parent(1);
  auto* source = new TestWidget(42, ZqRect(3, 4, 53, 24), image);
  parent.AddChild(source, false);
  source->Data().value = 17;
  source->Data().maximum = 99;
  source->SetFlags(kZqFlagFocusable | kZqFlagTakesWheel, true, false);
  source->SetEnabled(false, false);
  source->SetImageFrame(2);
  source->SetImageScaleMode(kZqImageFitted, false);
  ZqFill fill;
  fill.SetTiled(tile);
  source->SetFill(fill, false);
  source->SetForegroundColor(ZqColor(1, 1, 1), false);
  source->SetBorderColor(ZqColor(2, 2, 2), false);
  source->SetBorderWidth(3, false);
  source->SetCornerRadius(5, false);
  source->SetProperty(kLabelKey, ZqVariant::FromString("drive"));
  source->SetProperty(kAreaKey, ZqVariant::FromRect(ZqRect(0, 0, 9, 9)));
  for (int32_t id : {100, 101, 102}) source->AddChild(new TestWidget(id), false);
  source->GetChild(1)->AddChild(new TestWidget(110), false);

  const int32_t imageRefs = image->RefCount();
  const int32_t tileRefs = tile->RefCount();
  TestWidget copy(0, ZqRect());
  copy.CopyFrom(source, true);

  EXPECT_EQ(copy.GetParent(), nullptr);
  EXPECT_EQ(copy.GetId(), 42);
  EXPECT_EQ(copy.GetBounds(), ZqRect(3, 4, 53, 24));
  EXPECT_EQ(copy.Data().value, 17);
  EXPECT_EQ(copy.Data().maximum, 99);
  EXPECT_TRUE(copy.HasFlags(kZqFlagFocusable | kZqFlagTakesWheel));
  EXPECT_FALSE(copy.IsEnabledInTree(false));
  EXPECT_EQ(copy.GetImage(), image);
  EXPECT_EQ(image->RefCount(), imageRefs + 1);
  EXPECT_EQ(tile->RefCount(), tileRefs + 1);
  EXPECT_EQ(copy.ImageFrame(), 2);
  EXPECT_EQ(copy.GetImageScaleMode(), kZqImageFitted);
  EXPECT_EQ(copy.GetFill().kind, kZqFillTiled);
  EXPECT_EQ(copy.GetForegroundColor(), ZqColor(1, 1, 1));
  EXPECT_EQ(copy.GetBorderColor(), ZqColor(2, 2, 2));
  EXPECT_EQ(copy.GetBorderWidth(), 3);
  EXPECT_EQ(copy.GetCornerRadius(), 5);
  EXPECT_EQ(copy.CornerMask(), 15);

  source->SetProperty(kLabelKey, ZqVariant::FromString("tone"));
  EXPECT_STREQ(copy.GetProperty(kLabelKey).String(), "drive");
  EXPECT_NE(copy.GetProperty(kAreaKey).Rect(), source->GetProperty(kAreaKey).Rect());
  EXPECT_EQ(*copy.GetProperty(kAreaKey).Rect(), ZqRect(0, 0, 9, 9));

  ASSERT_EQ(copy.GetChildCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(copy.GetChild(i)->GetId(), 100 + i);
    EXPECT_NE(copy.GetChild(i), source->GetChild(i));
    EXPECT_EQ(copy.GetChild(i)->GetParent(), &copy);
  }
  ASSERT_EQ(copy.GetChild(1)->GetChildCount(), 1);
  EXPECT_EQ(copy.GetChild(1)->GetChild(0)->GetId(), 110);

  // A shallow copy takes no children and drops the ones it had.
  copy.CopyFrom(source, false);
  EXPECT_EQ(copy.GetChildCount(), 0);
  EXPECT_EQ(image->RefCount(), imageRefs + 1);

  image->Release();
  tile->Release();
}

TEST_F(ZqWidgetCopy, CopyingAgainReplacesTheImageReference) {
  ZqImage* first = MakeImage(2, 2);
  ZqImage* second = MakeImage(2, 2);
  TestWidget a(1, ZqRect(0, 0, 5, 5), first);
  TestWidget b(2, ZqRect(0, 0, 5, 5), second);
  EXPECT_EQ(first->RefCount(), 2);
  a.CopyFrom(&b, false);
  EXPECT_EQ(first->RefCount(), 1);
  EXPECT_EQ(second->RefCount(), 3);
  first->Release();
  second->Release();
}

TEST(ZqWidgetClone, AClassWithoutCloneYieldsNullAndIsLeftOutOfADeepCopy) {
  NoCloneWidget plain(5);
  EXPECT_EQ(plain.Clone(true), nullptr);
  TestWidget source(1);
  source.AddChild(new TestWidget(2), false);
  source.AddChild(new NoCloneWidget(3), false);
  source.AddChild(new TestWidget(4), false);
  std::unique_ptr<ZqWidget> copy(source.Clone(true));
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->GetChildCount(), 2);
  EXPECT_EQ(copy->GetChild(0)->GetId(), 2);
  EXPECT_EQ(copy->GetChild(1)->GetId(), 4);
}

TEST(ZqWidgetClone, CopyingItselfOrADescendantChangesNothing) {
  TestWidget top(1);
  auto* child = new TestWidget(2);
  top.AddChild(child, false);
  top.CopyFrom(&top, true);
  top.CopyFrom(child, true);
  top.CopyFrom(nullptr, true);
  EXPECT_EQ(top.GetId(), 1);
  EXPECT_EQ(top.GetChild(0), child);
}

}  // namespace
