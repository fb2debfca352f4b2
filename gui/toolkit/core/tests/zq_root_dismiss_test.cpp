// The root's reset of transient state: which bits act, and that without a
// window port only the root's own state is touched.
#include <gtest/gtest.h>

#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/testing/test_window_port.h"

namespace {

// One set of flags and what it must do. The last two fields count calls that reach the window
// port.
struct DismissCase {
  const char* name;
  uint32_t flags;
  bool captureCleared;
  int32_t textEditsEnded;
  int32_t dragsCancelled;
};

class RootDismiss : public ::testing::TestWithParam<DismissCase> {};

TEST_P(RootDismiss, ActsOnTheBitsGiven) {
  const DismissCase& c = GetParam();
  ZqTestWindowPort port(200, 100);
  auto* w = new TestWidget(1, ZqRect(0, 0, 50, 50));
  port.Root().AddChild(w, false);
  // Sets a capture beforehand, so that a case which must leave it alone can fail too.
  port.Root().SetCaptureWidget(w);
  port.Root().Dismiss(c.flags);
  EXPECT_EQ(port.Root().GetCaptureWidget() == nullptr, c.captureCleared);
  EXPECT_EQ(port.textEditsEnded, c.textEditsEnded);
  EXPECT_EQ(port.dragsCancelled, c.dragsCancelled);
}

// 0x1E is 0x2, 0x4, 0x8 and 0x10 together, so it ends text entry, cancels the drag and clears the
// capture in one call. 0x1 does none of the three.
INSTANTIATE_TEST_SUITE_P(
    Flags, RootDismiss,
    ::testing::Values(DismissCase{"Nothing", 0, false, 0, 0}, DismissCase{"Capture", 0x8, true, 0, 0},
                      DismissCase{"TextEntry", 0x2, false, 1, 0}, DismissCase{"Drag", 0x4, false, 0, 1},
                      DismissCase{"FocusLost", 0x1E, true, 1, 1}, DismissCase{"PopLayer", 0x1, false, 0, 0}),
    [](const ::testing::TestParamInfo<DismissCase>& info) { return std::string(info.param.name); });

// The flags also ask to end text entry and cancel a drag, which need a port. Without one those
// steps must be passed over and the capture still cleared.
TEST_F(RootTest, DismissWithoutAPortClearsOnlyTheCapture) {
  auto* w = new TestWidget(1, ZqRect(0, 0, 50, 50));
  root.AddChild(w, false);
  root.SetCaptureWidget(w);
  root.Dismiss(0x1E);
  EXPECT_EQ(root.GetCaptureWidget(), nullptr);
}

}  // namespace
