/*
 * Checks the learning marker that the toggle draws over its own face, by painting the toggle and
 * probing single pixels. The fixture gives the toggle an opaque fill and a parent panel, so that a
 * disabled parent can be tried as well as a disabled toggle. Each change of state needs a new
 * Paint before At shows it. Cloning and copying are checked through the marker's state as well as
 * its picture.
 */
#include <memory>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "ui/widgets/k47_midi_learn_toggle.h"
#include "ui/widgets/tests/draw_fixture.h"

namespace {

constexpr int32_t kToggleId = static_cast<int32_t>(ZqFourCC("mlrn"));

// The editor's switch as its skin dresses it: an opaque face that covers
// the whole toggle.
class MidiLearnToggleTest : public DrawTest {
 protected:
  static constexpr Rgba kGreen{0, 255, 0, 255};
  static constexpr Rgba kFace{0x2B, 0x25, 0x22, 255};

  void SetUp() override {
    DrawTest::SetUp();
    toggle_ = new K47MidiLearnToggle(kToggleId);
    toggle_->SetBounds(ZqRect(0, 0, 70, 26), false);
    toggle_->SetFillColor(ZqColor(0x2B, 0x25, 0x22, 0xFF), false);
    parent_.AddChild(toggle_, false);
  }
  ZqPanelWidget parent_{1};
  K47MidiLearnToggle* toggle_ = nullptr;
};

TEST_F(MidiLearnToggleTest, TheMarkerIsAGreenSquareOverTheFace) {
  Paint(*toggle_);
  ExpectNear(At(10, 13), kFace);
  EXPECT_TRUE(toggle_->SetLearningMarker(true));
  // The return value tells whether the marker changed, so setting it a second time gives false.
  EXPECT_FALSE(toggle_->SetLearningMarker(true));
  Paint(*toggle_);
  ExpectNear(At(10, 13), kGreen, 0);
  // The probes sit on both sides of the edges: columns 3 and 17 are green while 2 and 18 show the
  // face, and row 17 is the last green one.
  ExpectNear(At(3, 9), kGreen, 0);
  ExpectNear(At(17, 17), kGreen, 0);
  ExpectNear(At(18, 13), kFace);
  ExpectNear(At(10, 18), kFace);
  ExpectNear(At(2, 13), kFace);
  // Switched on, the face changes, the marker stays.
  toggle_->SetValue(1, ZqFourCC("!pvc"), false);
  Paint(*toggle_);
  ExpectNear(At(10, 13), kGreen, 0);
  EXPECT_TRUE(toggle_->SetLearningMarker(false));
  Paint(*toggle_);
  ExpectNear(At(10, 13), kFace);
}

TEST_F(MidiLearnToggleTest, NoMarkerWhileTheToggleOrItsParentIsDisabled) {
  toggle_->SetLearningMarker(true);
  toggle_->SetEnabled(false, false);
  Paint(*toggle_);
  // Only full green is ruled out, so the test does not depend on how a disabled face is drawn.
  EXPECT_NE(At(10, 13).g, 255);
  toggle_->SetEnabled(true, false);
  // The toggle itself is enabled again, so only its parent's state can keep the marker away now.
  parent_.SetEnabled(false, false);
  Paint(*toggle_);
  EXPECT_NE(At(10, 13).g, 255);
}

TEST_F(MidiLearnToggleTest, CloneAndCopyCarryTheMarker) {
  toggle_->SetLearningMarker(true);
  toggle_->SetValue(1, ZqFourCC("!pvc"), false);
  // The caller owns the clone, which has no parent to delete it.
  std::unique_ptr<ZqWidget> clone(toggle_->Clone(false));
  auto* copy = dynamic_cast<K47MidiLearnToggle*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->HasLearningMarker());
  EXPECT_EQ(copy->GetId(), kToggleId);
  EXPECT_EQ(copy->GetValue(), 1);
  Paint(*copy);
  ExpectNear(At(10, 13), kGreen, 0);

  K47MidiLearnToggle other(2);
  other.SetLearningMarker(true);
  // The copy goes from a cleared marker to a set one, so CopyFrom has to overwrite the state and
  // not merely add to it.
  toggle_->SetLearningMarker(false);
  other.CopyFrom(toggle_, false);
  EXPECT_FALSE(other.HasLearningMarker());
}

}  // namespace
