// The wah panel the Kesh build generates, loaded as the Kesh editor loads
// it: its 'POSI' element is the treadle with the treadle strip, a drag on
// the picture rocks it and a press beside the picture reaches the switch
// behind.
#include <gtest/gtest.h>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_window_port.h"
#include "gui/toolkit/draw/zq_image.h"
#include "ui/factory/varnholt_widget_factory.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/variants/kesh/k47_gralm_wah_treadle.h"
#include "ui/variants/kesh/kesh_knob_hook.h"

namespace {

// Takes exactly four characters and the terminating zero, so a literal of another length does not
// compile.
int32_t Id(const char (&code)[5]) {
  return static_cast<int32_t>(ZqFourCC(code));
}

class KeshWahPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.IsReady());
    auto* factory = dynamic_cast<VarnholtWidgetFactory*>(rig.App().GetWidgetFactory());
    ASSERT_NE(factory, nullptr);
    // Must come before ShowPanel, which builds the widgets; without the hook 'POSI' would not be a
    // treadle and the cast below would give null.
    factory->SetKnobHook(&K47KeshCreateKnob);
    panel = rig.ShowPanel("pedal-quill-envelope.xml");
    ASSERT_NE(panel, nullptr);
    treadle = dynamic_cast<K47GralmWahTreadle*>(panel->FindWidgetById(Id("POSI")));
    ASSERT_NE(treadle, nullptr) << "'POSI' is built as the treadle";
    rig.Step();
  }

  void Press(ZqPoint at) {
    rig.MoveTo(at);
    rig.Port()->InjectButton(true, 1, at, 0);
    rig.Step();
  }
  void Release(ZqPoint at) {
    rig.Port()->InjectButton(false, 1, at, 0);
    rig.Step();
    // Lets the double-click time run out, so that a following press counts as a new single click.
    rig.Tick(ZqGetDoubleClickTime() + 10);
  }
  // Adds the panel's origin, since the rig takes window coordinates.
  ZqPoint InPanel(ZqPoint local) const {
    const ZqRect b = panel->GetBounds();
    return ZqPoint(b.left + local.x, b.top + local.y);
  }

  K47ViewRig rig;
  ZqWidget* panel = nullptr;
  K47GralmWahTreadle* treadle = nullptr;
};

TEST_F(KeshWahPanel, TheTreadleElementHoldsThePictureStrip) {
  const ZqRect b = treadle->GetBounds();
  // Width 225 covers x 0 to 224 and height 398 covers y 0 to 397, the treadle's inclusive right
  // and bottom limits.
  EXPECT_GE(b.Width(), 225);
  EXPECT_GE(b.Height(), 398);
  ZqImage* strip = treadle->GetImage();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->FrameCount(), 32u);
  EXPECT_EQ(strip->FrameSize(), ZqPoint(225, 398));
}

TEST_F(KeshWahPanel, ADragOnThePictureRocksTheTreadle) {
  const int32_t before = treadle->GetValue();
  const ZqPoint at = InPanel(ZqPoint(110, 300));
  Press(at);
  rig.MoveTo(ZqPoint(at.x, at.y - 100));
  rig.Step();
  Release(ZqPoint(at.x, at.y - 100));
  // Only a change is required, because the initial value and the drag's scale are not fixed here.
  EXPECT_NE(treadle->GetValue(), before);
}

TEST_F(KeshWahPanel, APressBesideThePictureReachesTheSwitchBehind) {
  ZqWidget* bypass = panel->FindWidgetById(Id("BYPS"));
  ASSERT_NE(bypass, nullptr);
  const ZqPoint centre = K47ViewRig::CentreOf(bypass);
  // Without this the press could reach the switch simply because the treadle is not above it. The
  // treadle's bounds are in panel coordinates, so the panel's origin is taken off first.
  ASSERT_TRUE(treadle->GetBounds().Contains(centre - panel->GetBounds().TopLeft()))
      << "the switch lies inside the treadle's element";
  const int32_t before = bypass->GetValue();
  const int32_t treadleBefore = treadle->GetValue();
  Press(centre);
  Release(centre);
  EXPECT_NE(bypass->GetValue(), before);
  EXPECT_EQ(treadle->GetValue(), treadleBefore);
}

}  // namespace
