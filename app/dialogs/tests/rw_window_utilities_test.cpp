/*
 * Tests the window helpers of the dialog library: the two centring rules as plain arithmetic on
 * rectangles, then creating, placing, sizing, titling and closing a headless window, the event
 * filter, and the counted start-up. The window test is one sequence in which each position follows
 * from the step before, so its steps cannot be reordered.
 */
#include <gtest/gtest.h>

#include "app/dialogs/rw_centring.h"
#include "app/dialogs/tests/rw_fixture.h"
#include "gui/toolkit/port/zq_window_functions.h"
#include "gui/toolkit/port/zq_window_placement.h"

namespace {

// One placement: the window to centre, the rectangle to centre it on, the area it should stay in,
// and the result expected from each rule.
struct CentreCase {
  const char* name;
  ZqRect window, reference, work;
  ZqRect ruleA, ruleB;
};

class Centring : public ::testing::TestWithParam<CentreCase> {};

TEST_P(Centring, CorrectsTheEdgesInTheirOrderAndKeepsTheSize) {
  const CentreCase& c = GetParam();
  // Inside: the reference's centre is (300, 250), less half of 200 x 100 gives (200, 200).
  // PastRightAndBottom: centre (1000, 810) gives (900, 760), and moving it back into the area
  // gives (800, 700).
  const ZqRect a = RwCentreRuleA(c.window, c.reference, c.work);
  const ZqRect b = RwCentreRuleB(c.window, c.reference, c.work);
  EXPECT_EQ(a, c.ruleA);
  EXPECT_EQ(b, c.ruleB);
  // A window larger than the area is moved but not shrunk. TallerThanTheArea starts at the area's
  // top, 30, and ends at 130, past the bottom at 110.
  EXPECT_EQ(a.Size(), c.window.Size());
  EXPECT_EQ(b.Size(), c.window.Size());
}

// A 200 x 100 window; work area {0, 0, 1000, 800} unless said.
INSTANTIATE_TEST_SUITE_P(
    All, Centring,
    ::testing::Values(
        CentreCase{"Inside", ZqRect(0, 0, 200, 100), ZqRect(100, 100, 500, 400), ZqRect(0, 0, 1000, 800),
                   ZqRect(200, 200, 400, 300), ZqRect(200, 200, 400, 300)},
        CentreCase{"PastRightAndBottom", ZqRect(0, 0, 200, 100), ZqRect(900, 760, 1100, 860), ZqRect(0, 0, 1000, 800),
                   ZqRect(800, 700, 1000, 800), ZqRect(800, 700, 1000, 800)},
        CentreCase{"PastLeftAndTop", ZqRect(0, 0, 200, 100), ZqRect(-150, -80, 50, 20), ZqRect(0, 0, 1000, 800),
                   ZqRect(0, 0, 200, 100), ZqRect(0, 0, 200, 100)},
        // Wider than the work area: rule A ends on the left edge (corrected
        // last), rule B keeps the left edge and leaves the right past.
        CentreCase{"WiderThanTheArea", ZqRect(0, 0, 200, 100), ZqRect(0, 0, 150, 150), ZqRect(10, 20, 160, 400),
                   ZqRect(10, 25, 210, 125), ZqRect(10, 25, 210, 125)},
        CentreCase{"TallerThanTheArea", ZqRect(0, 0, 200, 100), ZqRect(0, 0, 600, 60), ZqRect(0, 30, 1000, 110),
                   ZqRect(200, 30, 400, 130), ZqRect(200, 30, 400, 130)},
        CentreCase{"OffsetWorkArea", ZqRect(0, 0, 200, 100), ZqRect(1300, 0, 1500, 100), ZqRect(1000, 0, 1400, 600),
                   ZqRect(1200, 0, 1400, 100), ZqRect(1200, 0, 1400, 100)}),
    [](const ::testing::TestParamInfo<CentreCase>& info) { return std::string(info.param.name); });

TEST_F(RwDialogTest, WindowsAreCentredMovedSizedAndRetitled) {
  ZqSetHeadlessWorkArea(ZqRect(0, 0, 1000, 700));
  QvDlgSetHeadlessWithoutOwner(true);
  ZqNativeWindow window = RwDialog::CreateTopLevelWindow(0, 10, 20, 300, 200, "Tool", 0x10, "IgnoredClass");
  ASSERT_TRUE(window);
  int32_t x = 0, y = 0, w = 0, h = 0;
  RwDialog::GetWindowRect(window, &x, &y, &w, &h);
  EXPECT_EQ(ZqRect::FromSize(x, y, w, h), ZqRect(10, 20, 310, 220));
  EXPECT_TRUE(RwDialog::IsWindowVisible(window));
  RwDialog::CentreWindow(window, nullptr);
  // Values that are not wanted may be passed as null.
  RwDialog::GetWindowRect(window, &x, &y, nullptr, nullptr);
  // (1000 - 300) / 2 = 350 and (700 - 200) / 2 = 250, in the work area set above.
  EXPECT_EQ(ZqPoint(x, y), ZqPoint(350, 250));
  // Over another window, past the work area's right edge.
  ZqMoveWindow(owner_->GetNativeWindow(), ZqPoint(600, 0));
  RwDialog::CentreWindow(window, owner_->GetNativeWindow());
  RwDialog::GetWindowRect(window, &x, &y, nullptr, nullptr);
  // x is held at 1000 - 300 = 700, the last place where the window still fits. y is not corrected.
  EXPECT_EQ(ZqPoint(x, y), ZqPoint(700, 200));
  RwDialog::MoveWindowTo(window, -32000, 5);
  RwDialog::GetWindowRect(window, &x, &y, nullptr, nullptr);
  // Too far left is brought back to the edge, while the y asked for is kept.
  EXPECT_EQ(ZqPoint(x, y), ZqPoint(0, 5));
  // Nowhere on the screen: stays.
  RwDialog::MoveWindowTo(window, 5000, 5000);
  RwDialog::GetWindowRect(window, &x, &y, nullptr, nullptr);
  EXPECT_EQ(ZqPoint(x, y), ZqPoint(0, 5));
  RwDialog::ResizeWindow(window, 120, 90);
  RwDialog::GetWindowRect(window, &x, &y, &w, &h);
  // Resizing keeps the top left corner: 5 + 90 = 95 at the bottom.
  EXPECT_EQ(ZqRect::FromSize(x, y, w, h), ZqRect(0, 5, 120, 95));
  RwDialog::SetWindowTitle(window, "Renamed");
  ZqHeadlessWindowInfo info;
  ASSERT_TRUE(ZqHeadlessGetWindow(window, &info));
  EXPECT_EQ(info.title, "Renamed");
  RwDialog::ShowWindow(window, false, false);
  EXPECT_FALSE(RwDialog::IsWindowVisible(window));
  RwDialog::CloseWindow(window, true);
  // The handle is dead from here on, and the calls below use it on purpose.
  EXPECT_FALSE(ZqHeadlessGetWindow(window, nullptr));
  // Missing windows are nothing.
  RwDialog::CentreWindow(window, nullptr);
  EXPECT_FALSE(RwDialog::IsWindowVisible(window));
  EXPECT_FALSE(RwDialog::IsDialogMessage(nullptr));
}

// The test below compares only its address.
bool SwallowAll(ZqWindowPortBase*, const ZqNativeEvent&, void*) { return true; }

TEST_F(RwDialogTest, SubclassingSetsThePortsFilterAndGivesThePrevious) {
  ZqNativeWindow window = owner_->GetNativeWindow();
  EXPECT_EQ(RwDialog::SubclassWindow(window, SwallowAll, nullptr), nullptr);
  EXPECT_EQ(owner_->GetMessageFilter(), &SwallowAll);
  // A null filter takes the current one off and still returns it.
  EXPECT_EQ(RwDialog::SubclassWindow(window, nullptr, nullptr), &SwallowAll);
  EXPECT_EQ(RwDialog::SubclassWindow(nullptr, SwallowAll, nullptr), nullptr);
}

TEST_F(RwDialogTest, StartUpIsCountedAndTheFirstCallersThreadIsTheUIThread) {
  EXPECT_TRUE(RwDialog::IsUIThread());
  // SetUp has made the first call, so this is the second. The Shutdown after it takes back only
  // this one, and the library stays up.
  RwDialog::Startup(1, nullptr, nullptr);
  EXPECT_EQ(RwDialog::GetStartupFlags(), 0u);  // the first call's flags stay
  RwDialog::Shutdown();
  EXPECT_TRUE(RwDialog::IsUIThread());
  EXPECT_EQ(RwDialog::GetVersion(), 0x10000u);
}

}  // namespace
