/*
 * Places the treadle over a toggle on the same rectangle and checks which of the two takes presses
 * and wheel turns. The rectangle is 240 by 410 pixels, while the treadle accepts the mouse from
 * (9, 11) to (224, 397), so a margin is left on every side where input must not reach it. Points
 * in the cases are the treadle's own pixels and are moved by its origin before they are sent. The
 * last tests check the widget's initial state and the hook that builds it.
 */
#include "ui/variants/kesh/k47_gralm_wah_treadle.h"

#include <memory>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/tests/button_fixture.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "ui/factory/varnholt_widget_factory.h"
#include "ui/variants/kesh/kesh_knob_hook.h"

namespace {

const int32_t kPosi = static_cast<int32_t>(ZqFourCC("POSI"));
// The treadle's origin in the window, so that window and widget
// coordinates differ.
constexpr ZqPoint kOrigin{20, 4};

// A toggle behind a treadle of the wah panel's size, both on one rectangle.
class Treadle : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    port_->SetClientSize(300, 420);
    const ZqRect area(kOrigin.x, kOrigin.y, kOrigin.x + 240, kOrigin.y + 410);
    behind_ = new ZqToggleWidget(5, area, nullptr);
    // Added first, so that it lies behind the treadle added below.
    Root().AddChild(behind_, false);
    treadle_ = new K47GralmWahTreadle(kPosi);
    treadle_->SetBounds(area, false);
    treadle_->SetRange(0, 100, false);
    treadle_->SetValue(50, kZqNotifyProgramValueChange, false);
    Root().AddChild(treadle_, false);
    // Drops what the setup itself sent, so that gesture counts start from nothing.
    heard_.clear();
  }
  static ZqPoint InWindow(ZqPoint local) { return ZqPoint(kOrigin.x + local.x, kOrigin.y + local.y); }
  int32_t TreadleGestures() const {
    int32_t n = 0;
    for (const Heard& h : heard_) n += h.code == "!vcb" && h.id == kPosi ? 1 : 0;
    return n;
  }

  ZqToggleWidget* behind_ = nullptr;
  K47GralmWahTreadle* treadle_ = nullptr;
};

struct PressCase {
  ZqPoint at;  // in the treadle's pixels
  // True when the treadle takes the press, false when the toggle behind it does.
  bool treadle;
};

class TreadlePress : public Treadle, public ::testing::WithParamInterface<PressCase> {};

TEST_P(TreadlePress, OnlyThePicturesAreaDragsTheTreadle) {
  const PressCase c = GetParam();
  const ZqPoint at = InWindow(c.at);
  if (c.treadle) {
    Press(at);
    // For the corner (9, 11) the press is at window y 15 and the drag ends at -5, so the drag must
    // keep working outside the picture.
    Move(ZqPoint(at.x, at.y - 20));
    Release(ZqPoint(at.x, at.y - 20));
    EXPECT_GT(treadle_->GetValue(), 50);
    EXPECT_EQ(TreadleGestures(), 1);
    EXPECT_EQ(behind_->GetValue(), 0);
  } else {
    Click(at);
    EXPECT_EQ(treadle_->GetValue(), 50);
    EXPECT_EQ(TreadleGestures(), 0);
    EXPECT_EQ(behind_->GetValue(), 1);
  }
}

// The first two points are the inclusive corners; the last four lie one pixel outside the left,
// bottom, right and top edges.
INSTANTIATE_TEST_SUITE_P(Corners, TreadlePress,
                         ::testing::Values(PressCase{{9, 11}, true}, PressCase{{224, 397}, true},
                                           PressCase{{120, 200}, true}, PressCase{{8, 100}, false},
                                           PressCase{{100, 398}, false}, PressCase{{225, 100}, false},
                                           PressCase{{100, 10}, false}));

struct WheelCase {
  const char* name;
  bool enabled;
  bool wheelFlag;
  bool turns;
};

class TreadleWheel : public Treadle, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(TreadleWheel, TurnsOnlyWhereAKnobWould) {
  const WheelCase c = GetParam();
  treadle_->SetEnabled(c.enabled, false);
  treadle_->SetFlags(kZqFlagTakesWheel, c.wheelFlag, false);
  Wheel(InWindow(ZqPoint(100, 200)), false);
  // Either direction counts as a turn, so the test does not depend on the wheel's sign.
  EXPECT_EQ(treadle_->GetValue() != 50, c.turns) << c.name;
  // Beside the picture the wheel never reaches the treadle.
  const int32_t before = treadle_->GetValue();
  // Row 405 is below the last picture row, 397, but still inside the widget's height of 410.
  Wheel(InWindow(ZqPoint(100, 405)), false);
  EXPECT_EQ(treadle_->GetValue(), before) << c.name;
}

INSTANTIATE_TEST_SUITE_P(States, TreadleWheel,
                         ::testing::Values(WheelCase{"enabled", true, true, true},
                                           WheelCase{"disabled", false, true, false},
                                           WheelCase{"no wheel flag", true, false, false}));

TEST(TreadleWidget, StartsAsTheKnobsOnePixelForm) {
  K47GralmWahTreadle treadle(kPosi);
  EXPECT_EQ(treadle.GetType(), kZqTypeKnob);
  EXPECT_EQ(treadle.GetBounds(), ZqRect(0, 0, 1, 1));
  EXPECT_TRUE(treadle.HasFlags(kZqFlagTakesWheel));
}

TEST(KeshKnobHook, BuildsTheTreadleForPosiOnly) {
  VarnholtWidgetFactory kesh{QvString()};
  kesh.SetKnobHook(&K47KeshCreateKnob);
  std::unique_ptr<ZqWidget> posi(kesh.CreateKnob(kPosi, 0));
  EXPECT_NE(dynamic_cast<K47GralmWahTreadle*>(posi.get()), nullptr);
  // The hook's null comes back through the factory, so there is no widget to delete.
  EXPECT_EQ(kesh.CreateKnob(static_cast<int32_t>(ZqFourCC("GAIN")), 0), nullptr);
  // Vorn and Ulvo set no hook: the skin engine builds its plain knob.
  VarnholtWidgetFactory other{QvString()};
  EXPECT_EQ(other.CreateKnob(kPosi, 0), nullptr);
}

}  // namespace
