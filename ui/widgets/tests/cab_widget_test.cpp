/*
 * Paints the cabinet picture with and without the microphones over it and reads pixels back, to
 * check the half strength of channels on an IR and the fade of the overlay. Painting tests keep
 * the widget outside a window, where a fade ends at once; the fade tests put it under a root and
 * drive the clock by hand.
 */
#include "ui/widgets/k47_cab_widget.h"

#include <vector>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/zq_image.h"
#include "ui/widgets/tests/draw_fixture.h"

namespace {

class CabWidgetTest : public DrawTest {
 protected:
  static ZqImage* Solid(uint32_t argb, int32_t w, int32_t h) {
    // Widened before multiplying, so the pixel count is worked out in size_t.
    return ZqImage::CreateFromPixels(std::vector<uint32_t>(static_cast<size_t>(w) * h, argb), ZqPoint{w, h});
  }
  void SetUp() override {
    DrawTest::SetUp();
    cab_->SetBounds(ZqRect(0, 0, 40, 10), false);
    ZqImage* a = Solid(0xFFC86428, 40, 10);
    cab_->SetPictureA(a);
    a->Release();
  }
  // Owned here until a test releases it to a root, which then deletes it with its tree.
  std::unique_ptr<K47CabWidget> cab_ = std::make_unique<K47CabWidget>(static_cast<int32_t>(ZqFourCC("CABI")));
};

// The picture is 40 wide, so the halves meet at 20: column 19 is the last at half alpha and column
// 20 the first at full.
TEST_F(CabWidgetTest, WithOnlyChannelOneOnAnIRTheLeftHalfIsAtHalfStrength) {
  cab_->channel1UsesIR = true;
  Paint(*cab_);
  ExpectNear(At(5, 5), {0xC8, 0x64, 0x28, 128});
  ExpectNear(At(19, 5), {0xC8, 0x64, 0x28, 128});
  ExpectNear(At(20, 5), {0xC8, 0x64, 0x28, 255});
  ExpectNear(At(35, 5), {0xC8, 0x64, 0x28, 255});
}

TEST_F(CabWidgetTest, BothChannelsOnIRsHalveTheWholePicture) {
  cab_->channel1UsesIR = true;
  cab_->channel2UsesIR = true;
  Paint(*cab_);
  EXPECT_NEAR(At(2, 2).a, 128, 2);
  EXPECT_NEAR(At(38, 2).a, 128, 2);
}

// Blue covers the cabinet completely, so any red or green in the left half would be the cabinet
// showing through.
TEST_F(CabWidgetTest, AtHalfStrengthTheCabinetDoesNotShowThroughTheMicrophones) {
  ZqImage* b = Solid(0xFF0000FF, 40, 10);
  cab_->SetPictureB(b);
  b->Release();
  cab_->channel1UsesIR = true;
  Paint(*cab_);
  // Half of what the full picture shows: the microphones' colour at half
  // alpha (each picture halved alone gave three quarters).
  ExpectNear(At(5, 5), {0, 0, 0xFF, 128});
  ExpectNear(At(30, 5), {0, 0, 0xFF, 255});
}

TEST_F(CabWidgetTest, TheMicrophonesAreDrawnAtTheOverlayOpacity) {
  ZqImage* b = Solid(0xFF0000FF, 40, 10);
  cab_->SetPictureB(b);
  b->Release();
  // Not in a window: the fade ends at once, microphones gone.
  cab_->SetMicDragActive(true);
  EXPECT_EQ(cab_->GetOverlayOpacity(), 0.0f);
  Paint(*cab_);
  ExpectNear(At(10, 5), {0xC8, 0x64, 0x28, 255});
  cab_->SetMicDragActive(false);
  EXPECT_EQ(cab_->GetOverlayOpacity(), 1.0f);
  Paint(*cab_);
  ExpectNear(At(10, 5), {0, 0, 0xFF, 255});
}

TEST_F(CabWidgetTest, AMicrophoneDragFadesTheOverlayOutOver250Ms) {
  ZqRootWidget root(nullptr, 100, 100);
  K47CabWidget* cab = cab_.release();
  root.AddChild(cab, false);
  EXPECT_EQ(cab->GetOverlayOpacity(), 1.0f);
  cab->SetMicDragActive(true);
  // The fade counts from the first tick, at 1000, so 1125 is halfway through 250 ms. The tolerance
  // of 0.03 is 7.5 ms, a little more than one 5 ms tick.
  for (uint32_t now = 1000; now <= 1125; now += 5) root.FireTimers(now);
  EXPECT_NEAR(cab->GetOverlayOpacity(), 0.5f, 0.03f);
  for (uint32_t now = 1130; now <= 1300; now += 5) root.FireTimers(now);
  EXPECT_EQ(cab->GetOverlayOpacity(), 0.0f);
  cab->SetMicDragActive(false);
  // The way back is timed from its own first tick, 1400, and is halfway at 1525.
  for (uint32_t now = 1400; now <= 1525; now += 5) root.FireTimers(now);
  EXPECT_NEAR(cab->GetOverlayOpacity(), 0.5f, 0.03f);
  for (uint32_t now = 1530; now <= 1700; now += 5) root.FireTimers(now);
  EXPECT_EQ(cab->GetOverlayOpacity(), 1.0f);
}

TEST_F(CabWidgetTest, DeletedInTheTreeWhileFadingItLeavesTheRoot) {
  ZqRootWidget root(nullptr, 100, 100);
  K47CabWidget* cab = cab_.release();
  root.AddChild(cab, false);
  cab->SetMicDragActive(true);
  root.FireTimers(1000);
  delete cab;
  // A receiver that leaves may keep its slot as a null entry, so the entries are checked rather
  // than the count.
  for (IZqTimerReceiver* entry : root.TimerReceivers()) EXPECT_EQ(entry, nullptr);
  // Had the widget stayed registered, this tick would call into freed memory.
  root.FireTimers(1100);
}

}  // namespace
