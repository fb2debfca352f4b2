#include "gui/widgets/zq_text_widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gui/toolkit/core/zq_scroll_container_base.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/testing/test_scroll_container.h"
#include "gui/widgets/tests/text_fixture.h"

namespace {

class TextWidget : public TextItemTest {
 protected:
  void SetUp() override {
    TextItemTest::SetUp();
    ZqSetScrollContainerCreator(&ZqTestScrollContainer::Create);
    parent_.AddChild(widget_, false);
  }
  void TearDown() override {
    ZqSetScrollContainerCreator(nullptr);
    TextItemTest::TearDown();
  }
  ZqTestScrollContainer* Wrap() {
    EXPECT_TRUE(widget_->MakeScrollable(ZqPoint(), 0));
    return dynamic_cast<ZqTestScrollContainer*>(widget_->GetScrollContainer());
  }

  ZqWidget parent_{1, ZqRect(0, 0, 300, 200), ZqColor(), nullptr};
  ZqTextWidget* widget_ =
      new ZqTextWidget(2, ZqRect(10, 10, 130, 90), ZqFont("Arial"), 12, ZqColor(255, 255, 255), ZqColor(0, 0, 0));
};

TEST_F(TextWidget, ANewWidgetHasAnEmptyText) {
  EXPECT_STREQ(widget_->GetText(), "");
  EXPECT_EQ(widget_->GetType(), kZqTypeText);
  EXPECT_EQ(widget_->TextItem().GetAlignment(), 0);
  EXPECT_FALSE(widget_->HasFlags(kZqFlagFocusable));
  widget_->SetText(nullptr, false);
  EXPECT_STREQ(widget_->GetText(), "");
}

TEST(TextWidgetContent, HeightCountsWholeLineStepsAndTheMargins) {
  EXPECT_EQ(ZqTextContentHeight(14.6f, 5, 4), 88);  // 15 x 5 + 8 + 5
  EXPECT_EQ(ZqTextLineStep(14.6f), 15);
  EXPECT_EQ(ZqTextLineStep(0.2f), 1);
  EXPECT_EQ(ZqTextContentHeight(0.2f, 0, 0), 5);
}

TEST_F(TextWidget, AWrappedWidgetSizesItsContentToItsLines) {
  ZqTestScrollContainer* container = Wrap();
  ASSERT_TRUE(container);
  widget_->SetTextOffsets(3, 4);
  widget_->SetAlignment(kZqTextMultiLine);
  container->calls.clear();
  widget_->SetText("Gain Treble Middle Bass Presence Depth Master Volume", true);

  dc_->SetFont(ZqFont("Arial"), 12);
  const float spacing = dc_->GetLineSpacing();
  const int32_t lines = widget_->TextItem().CountLines(*dc_, ZqRect(3, 4, 117, 4 + 9999));
  ASSERT_GT(lines, 2);
  const int32_t height = ZqTextContentHeight(spacing, lines, 4);
  const std::vector<std::string> expected = {"SetSnapOrigin 3,4",
                                             "SetVLineStep " + std::to_string(ZqTextLineStep(spacing)) + ",0",
                                             "SetContentSize 120," + std::to_string(height) + ",1"};
  EXPECT_EQ(container->calls, expected);
}

TEST_F(TextWidget, AnUnwrappedWidgetOnlyRedraws) {
  widget_->SetAlignment(kZqTextMultiLine);
  widget_->SetText("Gain Treble", true);
  EXPECT_EQ(widget_->GetScrollContainer(), nullptr);
  EXPECT_EQ(widget_->GetTextRect(), widget_->GetContentRect());
}

TEST_F(TextWidget, AWrappedWidgetDrawsItsTextAtTheContentTopLeft) {
  ASSERT_TRUE(Wrap());
  widget_->SetTextOffsets(6, 5);
  widget_->SetText("Gain", false);
  widget_->Draw(*dc_, widget_->GetSizeRect());
  ASSERT_EQ(dc_->texts.size(), 1u);
  // The container places the content by the offsets already: neither the
  // text rectangle nor the item adds them while drawing.
  EXPECT_EQ(dc_->texts[0].at.x, 0);
  EXPECT_EQ(dc_->texts[0].at.y, static_cast<int32_t>(dc_->GetFontAscent() + 0.5f));
  EXPECT_EQ(dc_->clips.back(), ZqRect(0, 0, 120, 80));
  // Outside the draw both are as set.
  EXPECT_EQ(widget_->TextItem().GetOffsets(), ZqPoint(6, 5));
  EXPECT_EQ(widget_->GetTextRect(), ZqRect(6, 5, 114, 75));
}

TEST_F(TextWidget, AnUnwrappedWidgetAddsTheOffsetsToTheContentRectangle) {
  widget_->SetBorderColor(ZqColor(200, 200, 200), false);
  widget_->SetBorderWidth(2, false);
  widget_->SetTextOffsets(6, 5);
  widget_->SetText("Gain", false);
  widget_->Draw(*dc_, widget_->GetSizeRect());
  ASSERT_EQ(dc_->texts.size(), 1u);
  EXPECT_EQ(dc_->texts[0].at.x, 2 + 6);
  EXPECT_EQ(dc_->clips.back(), ZqRect(2, 2, 118, 78));
}

TEST_F(TextWidget, AFocusFrameInsetsTheContent) {
  EXPECT_EQ(widget_->GetContentRect(), ZqRect(0, 0, 120, 80));
  widget_->SetFlags(kZqFlagFocusable, true, false);
  EXPECT_EQ(widget_->GetContentRect(), ZqRect(0, 0, 120, 80));
  widget_->SetForegroundColor(ZqColor(255, 255, 0), false);
  EXPECT_EQ(widget_->GetContentRect(), ZqRect(1, 1, 119, 79));
}

TEST_F(TextWidget, ABorderIsDrawnOnlyWithoutAnImage) {
  widget_->SetBorderColor(ZqColor(200, 200, 200), false);
  EXPECT_TRUE(widget_->HasBorder());
  widget_->SetBorderWidth(0, false);
  EXPECT_FALSE(widget_->HasBorder());
}

TEST_F(TextWidget, DisabledAncestorsDimTheText) {
  widget_->SetText("Gain", false);
  widget_->TextItem().SetColor(ZqColor(255, 255, 255, 200), false);
  parent_.SetEnabled(false, false);
  widget_->Draw(*dc_, widget_->GetSizeRect());
  ASSERT_EQ(dc_->texts.size(), 1u);
  EXPECT_EQ(dc_->texts[0].color.a, 66);
}

TEST_F(TextWidget, CloneCopiesTheText) {
  widget_->SetText("Gain", false);
  widget_->SetMaxLength(6);
  widget_->SetAlignment(kZqTextRight);
  ZqWidget* clone = widget_->Clone(false);
  auto* text = dynamic_cast<ZqTextWidget*>(clone);
  ASSERT_TRUE(text);
  EXPECT_STREQ(text->GetText(), "Gain");
  EXPECT_EQ(text->GetMaxLength(), 6);
  EXPECT_EQ(text->TextItem().GetAlignment(), kZqTextRight);
  EXPECT_EQ(text->GetBounds(), widget_->GetBounds());
  delete clone;
}

TEST_F(TextWidget, TheTextOriginIsThatOfTheTextRectangle) {
  widget_->SetTextOffsets(4, 2);
  widget_->SetAlignment(kZqTextMiddle);
  EXPECT_EQ(widget_->GetTextOrigin(), widget_->TextItem().GetTextOrigin(widget_->GetTextRect()));
}

}  // namespace
