// The hover field: shown while its control is hovered, hidden 500 ms after
// the pointer leaves, edited on a double click, fitted to its widest text.
#include <algorithm>
#include <memory>

#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/widgets/zq_text_widget.h"
#include "ui/views/param/tests/param_view_fixture.h"

namespace {

class Hover : public ParamView {
 protected:
  void SetUp() override {
    ParamView::SetUp();
    controller = BindRig();
    ASSERT_NE(controller, nullptr);
  }
  void Leave() { rig.MoveTo(ZqPoint(590, 290)); }
  K47ParamViewController* controller = nullptr;
};

TEST_F(Hover, TheFieldStartsHiddenAndShowsWhileItsControlIsHovered) {
  ZqWidget* field = rig.Find("val1");
  EXPECT_FALSE(field->IsVisibleInTree(false));
  rig.Hover("knb1");
  EXPECT_TRUE(field->IsVisibleInTree(false));
  EXPECT_EQ(controller->GetShownValueField(), field);
  // A plain field is never hidden or shown by hovering.
  EXPECT_TRUE(rig.Find("val2")->IsVisibleInTree(false));
}

TEST_F(Hover, TheFieldHidesHalfASecondAfterThePointerLeaves) {
  ZqWidget* field = rig.Find("val1");
  rig.Hover("knb1");
  Leave();
  rig.Tick(450);
  EXPECT_TRUE(field->IsVisibleInTree(false));
  rig.Tick(100);
  EXPECT_FALSE(field->IsVisibleInTree(false));
  EXPECT_EQ(controller->GetShownValueField(), nullptr);
}

TEST_F(Hover, ThePointerComingBackKeepsTheField) {
  ZqWidget* field = rig.Find("val1");
  rig.Hover("knb1");
  Leave();
  rig.Tick(300);
  rig.Hover("knb1");
  rig.Tick(1000);
  EXPECT_TRUE(field->IsVisibleInTree(false));
}

TEST_F(Hover, ADoubleClickEditsTheFieldAndTheTypedValueIsSent) {
  rig.DoubleClick("knb1");
  ASSERT_TRUE(rig.IsTextEditing());
  ASSERT_TRUE(rig.TypeText("7"));
  // The clicks touched the knob (a begin and an end); the text is one edit.
  const std::vector<K47BridgeSet> sets = rig.Bridge().SetsOf(static_cast<int32_t>(kVolume));
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ(sets.back().gesture, kQvGestureSingle);
  // Type 12 shows tenths of the engine value.
  EXPECT_FLOAT_EQ(sets.back().value.value.f, 0.7f);
  EXPECT_FLOAT_EQ(rig.Find("knb1")->GetDisplayValue(), 7.0f);
}

// Return over the control keeps the field for the next look; Escape (or
// any other end) takes it away at once.
TEST_F(Hover, EndingTheEditByReturnKeepsTheFieldAndByEscapeHidesIt) {
  ZqWidget* field = rig.Find("val1");
  rig.DoubleClick("knb1");
  ASSERT_TRUE(rig.TypeText("5"));
  rig.Tick(1000);
  EXPECT_TRUE(field->IsVisibleInTree(false));
  rig.DoubleClick("knb1");
  ASSERT_TRUE(rig.IsTextEditing());
  rig.Key(0xff1b);  // Escape
  EXPECT_FALSE(rig.IsTextEditing());
  EXPECT_FALSE(field->IsVisibleInTree(false));
  EXPECT_EQ(controller->GetShownValueField(), nullptr);
}

TEST_F(Hover, ThePresetChangeHidesTheFieldAtOnce) {
  rig.Hover("knb1");
  ASSERT_NE(controller->GetShownValueField(), nullptr);
  rig.Post(13);
  EXPECT_FALSE(rig.Find("val1")->IsVisibleInTree(false));
}

TEST_F(Hover, TheFittedWidthIsTheWidestEndTextPlusTenRoundedToEven) {
  auto* field = dynamic_cast<ZqTextWidget*>(rig.Find("val1"));
  ASSERT_NE(field, nullptr);
  std::unique_ptr<ZqMemoryDrawContextCairo> context = ZqMemoryDrawContextCairo::Create(ZqPoint(1, 1));
  context->SetFont(field->TextItem().GetFont(), field->TextItem().GetTextSize());
  EXPECT_EQ(field->TextItem().GetTextSize(), 13);
  int32_t widest = 0;
  const int32_t kept = field->GetValue();
  for (int32_t v : {field->GetMinimum(), field->GetMaximum()}) {
    char text[kZqValueTextSize];
    field->SetValue(v, 0, false);
    field->FormatValue(text, true);
    widest = std::max(widest, context->MeasureText(text, -1));
  }
  field->SetValue(kept, 0, false);
  const int32_t width = field->GetBounds().right - field->GetBounds().left;
  EXPECT_EQ(width % 2, 0);
  EXPECT_EQ(width, (widest + 10 + 1) / 2 * 2);
  // About the skin's centre: the rig panel's field spans 10..78.
  EXPECT_NEAR((field->GetBounds().left + field->GetBounds().right) / 2.0, 44.0, 1.0);
}

}  // namespace
