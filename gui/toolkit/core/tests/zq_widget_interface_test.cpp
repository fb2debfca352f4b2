/*
 * Pins down the answers a plain widget gives through its virtual interface and the state its
 * constructors leave. A parameterised test covers the cursor question over event kind, button,
 * flags and the enabled state of widget and parent. The remaining tests call one widget directly,
 * with no window or layer, and compare defaults, properties and the content rectangle.
 */
#include <gtest/gtest.h>

#include <utility>

#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/testing/test_scroll_container.h"

namespace {

struct CursorCase {
  const char* name;
  int32_t kind;
  int32_t button;
  uint32_t flags;
  bool enabled;
  bool parentEnabled;
  // The returned answer only; the cursor written is the arrow in every case.
  bool expected;
};

class ZqCursorForEvent : public ::testing::TestWithParam<CursorCase> {};

TEST_P(ZqCursorForEvent, AnswersWhetherTheRootSetsTheArrow) {
  const CursorCase& c = GetParam();
  TestWidget parent(1);
  auto* widget = new TestWidget(2);
  parent.AddChild(widget, false);
  widget->SetFlags(c.flags, true, false);
  widget->SetEnabled(c.enabled, false);
  parent.SetEnabled(c.parentEnabled, false);
  // Starts at a value other than the arrow, so the last check proves that the call writes the
  // cursor even when it answers false.
  ZqCursorId cursor = static_cast<ZqCursorId>(77);
  EXPECT_EQ(widget->GetCursorForEvent(c.kind, c.button, ZqPoint(1, 1), 0, &cursor), c.expected);
  EXPECT_EQ(cursor, kZqCursorArrow);
}

// A press counts for the left button only, while a release counts for the right one too. Moves
// stop counting with the no-hover flag, and the wheel does not count even for a widget that takes
// it. The last case shows that a disabled parent still turns the answer to false when the widget
// is enabled and carries kZqFlagEnabledAlone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZqCursorForEvent,
    ::testing::Values(CursorCase{"LeftPress", kZqMousePress, kZqButtonLeft, 0, true, true, true},
                      CursorCase{"RightPress", kZqMousePress, kZqButtonRight, 0, true, true, false},
                      CursorCase{"Release", kZqMouseRelease, kZqButtonRight, 0, true, true, true},
                      CursorCase{"DoubleClick", kZqMouseDoubleClick, kZqButtonLeft, 0, true, true, true},
                      CursorCase{"Move", kZqMouseMove, kZqButtonLeft, 0, true, true, true},
                      CursorCase{"MoveWithoutHover", kZqMouseMove, kZqButtonLeft, kZqFlagNoHover, true, true, false},
                      CursorCase{"Wheel", kZqMouseWheel, 1, kZqFlagTakesWheel, true, true, false},
                      CursorCase{"DisabledPress", kZqMousePress, kZqButtonLeft, 0, false, true, false},
                      CursorCase{"DisabledParentRelease", kZqMouseRelease, kZqButtonLeft, kZqFlagEnabledAlone, true,
                                 false, false}),
    [](const ::testing::TestParamInfo<CursorCase>& info) { return info.param.name; });

TEST(ZqWidgetInterface, TheValueRectCoversTheWholeWidget) {
  TestWidget w(1, ZqRect(30, 40, 130, 90));
  const std::pair<int32_t, int32_t> values[] = {{0, 0}, {-5, 900}, {32767, 1}};
  // The result is in the widget's own coordinates: 130 - 30 by 90 - 40 gives 100 x 50 at the
  // origin, whatever the two values are, reversed or out of range included.
  for (auto [from, to] : values) EXPECT_EQ(w.GetValueRect(from, to), ZqRect(0, 0, 100, 50));
}

TEST(ZqWidgetInterface, BaseAnswers) {
  // Uses ZqWidget itself, so no answer can come from an override in the test widget.
  ZqWidget w(1, ZqRect(0, 0, 20, 10), ZqColor(), nullptr);
  EXPECT_EQ(w.GetType(), 0u);
  EXPECT_FALSE(w.CanScroll(ZqPoint(), 0));
  EXPECT_FALSE(w.MakeScrollable(ZqPoint(100, 100), 0));
  EXPECT_FALSE(w.IsScrollable());
  EXPECT_TRUE(w.WantsScrollLayer());
  EXPECT_EQ(w.GetScrollPosition(), ZqPoint(0, 0));
  EXPECT_EQ(w.ContentToView(ZqPoint(3, 4)), ZqPoint(3, 4));
  EXPECT_EQ(w.GetHScrollBar(), nullptr);
  EXPECT_EQ(w.GetVPageIndex(), 0);
  EXPECT_EQ(w.GetHSnapPosition(5), -1);
  // Both start at 9 to show that the call zeroes them although it returns false.
  int32_t previous = 9, next = 9;
  EXPECT_FALSE(w.GetVStepDeltas(5, &previous, &next));
  EXPECT_EQ(previous, 0);
  EXPECT_EQ(next, 0);
  EXPECT_TRUE(w.CanAcceptDrag(nullptr, nullptr));
  EXPECT_FALSE(w.OnDrop(nullptr, ZqPoint(), nullptr, nullptr));
}

TEST(ZqWidgetInterface, ConstructorsNormaliseAndSetTheDefaults) {
  // Left and right are swapped, and so are top and bottom; the constructor puts each pair in
  // order.
  TestWidget w(5, ZqRect(30, 40, 10, 20));
  EXPECT_EQ(w.GetBounds(), ZqRect(10, 20, 30, 40));
  EXPECT_EQ(w.GetBorderWidth(), 1);
  EXPECT_EQ(w.GetBorderColor(), ZqColor());
  // The border width is already 1, but with the default colour there is no border to draw.
  EXPECT_FALSE(w.HasBorder());
  EXPECT_EQ(w.CornerMask(), 15);
  const ZqWidgetData& d = w.Data();
  EXPECT_EQ(d.maximum, 0x7FFF);
  EXPECT_EQ(d.valueDirty, 1);
  EXPECT_EQ(d.layout.values[ZqLayout::kXAnchor], 1);
  // In the layout values -1 stands for unset, while the anchor above has a real default.
  EXPECT_EQ(d.layout.values[ZqLayout::kWidthPercent], -1);
  EXPECT_TRUE(d.viewport.IsEmpty());
  EXPECT_EQ(d.positionMapping.high, 1.0f);
  ZqWidget solid(1, ZqRect(), ZqColor(10, 20, 30), nullptr);
  EXPECT_EQ(solid.GetFillColor(), ZqColor(10, 20, 30));
}

TEST(ZqWidgetInterface, PropertiesHoldDeepCopiesAndAnswerEmptyWhenAbsent) {
  TestWidget w(1);
  EXPECT_TRUE(w.GetProperty(ZqFourCC("none")).IsEmpty());
  w.SetProperty(ZqFourCC("pid_"), ZqVariant::FromInt32(12));
  // A second value under the same key replaces the first.
  w.SetProperty(ZqFourCC("pid_"), ZqVariant::FromInt32(13));
  EXPECT_EQ(w.GetProperty(ZqFourCC("pid_")).Int32(), 13);
  const ZqVariant text = ZqVariant::FromString("label");
  w.SetProperty(ZqFourCC("text"), text);
  // Compares the two text pointers, not the characters: the widget must keep its own copy.
  EXPECT_NE(w.GetProperty(ZqFourCC("text")).String(), text.String());
  // Replacing a value with itself keeps it.
  w.SetProperty(ZqFourCC("text"), w.GetProperty(ZqFourCC("text")));
  EXPECT_STREQ(w.GetProperty(ZqFourCC("text")).String(), "label");
}

TEST(ZqWidgetInterface, ContentRectLeavesOutTheBorder) {
  TestWidget w(1, ZqRect(0, 0, 40, 30));
  // The default width of 1 takes nothing off while the border has no colour.
  EXPECT_EQ(w.GetContentRect(), ZqRect(0, 0, 40, 30));
  w.SetBorderColor(ZqColor(0, 0, 0, 255), false);
  w.SetBorderWidth(3, false);
  EXPECT_EQ(w.GetContentRect(), ZqRect(3, 3, 37, 27));
  TestWidget narrow(2, ZqRect(0, 0, 4, 30));
  narrow.SetBorderColor(ZqColor(0, 0, 0, 255), false);
  narrow.SetBorderWidth(3, false);
  // Two borders of 3 need 6 pixels and the widget is 4 wide, so the side inset drops to 1 and
  // leaves x from 1 to 3. The height has room and keeps the full 3.
  EXPECT_EQ(narrow.GetContentRect(), ZqRect(1, 3, 3, 27));
}

}  // namespace
