// A 2,000-widget window tree with wrapped children, string and rectangle
// properties, images from the database and registered timers, deleted from
// the top. AddressSanitizer catches any use after free on the way; in an
// AddressSanitizer build LeakSanitizer is asked afterwards whether anything
// became unreachable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/draw/testing/bundle_builder.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/testing/test_scroll_container.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define IW_LEAK_CHECK 1
#endif

namespace {

// 1 top + 40 groups + 40 * 49 widgets = 2,001.
constexpr int kGroups = 40;
constexpr int kPerGroup = 49;  // with the top and the groups: 2,001 widgets, bars not counted
constexpr uint32_t kImageIds[] = {11, 12, 13, 14};

// Keeps the images and their reference counts from before any tree exists, in two vectors with
// matching indices. A test builds a tree, deletes it and expects the counts to be back at those
// values.
class ZqWidgetTeardown : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    std::vector<ZqTestBundleEntry> entries;
    for (uint32_t id : kImageIds) {
      // The id goes into the low byte, so the pictures differ: id 11 gives 0x80FF000B.
      entries.push_back({id, ZqEncodePng(std::vector<uint32_t>(6 * 4, 0x80FF0000u | id), 6, 4), 1, 2});
    }
    const std::string path = folder_.File("tree.imb");
    ASSERT_TRUE(ZqWriteFile(path, ZqBuildBundle(entries)));
    ZqImageDB::Instance()->AddBundle(path.c_str());
    for (uint32_t id : kImageIds) {
      ZqImage* image = ZqImageDB::Instance()->GetImage(id);
      ASSERT_NE(image, nullptr);
      images_.push_back(image);
      // Read after GetImage and before any widget takes the image, so that what remains above this
      // number later was left behind by the tree.
      counts_.push_back(image->RefCount());
    }
  }

  // The tree under root; answers its top.
  TestWidget* Build(ZqRootWidget* root) {
    auto* top = new TestWidget(1, ZqRect(0, 0, 400, 300));
    root->AddChild(top, false);
    // Ids run in pre-order: a group and its widgets use 50 in a row, so the groups get 2, 52, 102
    // and so on, and the last widget gets 2001.
    int32_t id = 2;
    for (int g = 0; g < kGroups; ++g) {
      auto* group = new TestWidget(id++, ZqRect(0, g * 8, 400, g * 8 + 8));
      top->AddChild(group, false);
      for (int i = 0; i < kPerGroup; ++i) {
        // Cycles through the four images; the steps of 3, 5, 4 and 7 below mix picture, tiled
        // fill, timer and wrapping in changing combinations.
        ZqImage* image = images_[static_cast<size_t>(i) % images_.size()];
        auto* w = new TestWidget(id, ZqRect(i * 8, 0, i * 8 + 8, 8), i % 3 == 0 ? image : nullptr);
        if (i % 5 == 0) {
          ZqFill fill;
          fill.SetTiled(image);
          w->SetFill(fill, false);
        }
        w->SetProperty(ZqFourCC("name"), ZqVariant::FromString(("widget " + std::to_string(id)).c_str()));
        w->SetProperty(ZqFourCC("area"), ZqVariant::FromRect(ZqRect(0, 0, id, id)));
        if (i % 4 == 0) w->SetFlags(kZqFlagTimerTicks, true, false);
        group->AddChild(w, false);
        // Wrapping comes after AddChild, so the container takes the place of a widget already in
        // the tree.
        if (i % 7 == 0) ZqTestScrollContainer::Wrap(w);
        ++id;
      }
    }
    return top;
  }

  void ExpectImageCountsRestored() {
    for (size_t i = 0; i < images_.size(); ++i) EXPECT_EQ(images_[i]->RefCount(), counts_[i]) << "image " << i;
  }

  static void ExpectNoLeak() {
#ifdef IW_LEAK_CHECK
    // The check answers 0 when it finds no leak and, unlike the fatal one, lets the process go on,
    // so a leak fails just this test.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
  }

  ZqTempFolder folder_;
  std::vector<ZqImage*> images_;  // the database's references
  std::vector<int32_t> counts_;
};

TEST_F(ZqWidgetTeardown, DeletingTheTopOfATwoThousandWidgetTree) {
  ZqRootWidget root(nullptr, 400, 300);
  TestWidget* top = Build(&root);
  EXPECT_EQ(top->FindWidgetById(1 + kGroups * (kPerGroup + 1))->GetId(), kGroups * (kPerGroup + 1) + 1);
  const int32_t entries = root.TimerReceivers().Count();
  // In a group i = 0, 4, ... 48 tick, which is 13 widgets, so at least 520 entries against a bound
  // of 490. Without this check the loop below could pass on an empty list.
  ASSERT_GT(entries, kGroups * kPerGroup / 4);
  delete top;
  EXPECT_EQ(root.GetChildCount(), 0);
  // Entries are emptied, not removed, so the count stays.
  EXPECT_EQ(root.TimerReceivers().Count(), entries);
  for (IZqTimerReceiver* entry : root.TimerReceivers()) EXPECT_EQ(entry, nullptr);
  ExpectImageCountsRestored();
  ExpectNoLeak();
}

TEST_F(ZqWidgetTeardown, DeletingTheRootWithTheTreeInIt) {
  auto* root = new ZqRootWidget(nullptr, 400, 300);
  Build(root);
  delete root;
  ExpectImageCountsRestored();
  ExpectNoLeak();
}

TEST_F(ZqWidgetTeardown, DeletingADeepCopyOfTheTree) {
  ZqRootWidget root(nullptr, 400, 300);
  TestWidget* top = Build(&root);
  ZqWidget* copy = top->Clone(true);
  ASSERT_NE(copy, nullptr);
  root.AddChild(copy, false);
  // The original goes first, so the copy has to live on its own references to the shared images.
  delete top;
  delete copy;
  for (IZqTimerReceiver* entry : root.TimerReceivers()) EXPECT_EQ(entry, nullptr);
  ExpectImageCountsRestored();
  ExpectNoLeak();
}

}  // namespace
