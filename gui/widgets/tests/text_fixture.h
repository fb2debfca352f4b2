// The graphics runtime on the checks' fonts, a recording context and a text
// item in 12 px Liberation Sans (asked for as "Arial"), white, left and top.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gui/toolkit/draw/tests/graphics_fixture.h"
#include "gui/widgets/tests/recording_context.h"
#include "gui/widgets/zq_text_item.h"

class TextItemTest : public ZqGraphicsTest {
 protected:
  void SetUp() override {
    ZqGraphicsTest::SetUp();
    dc_ = std::make_unique<ZqRecordingContext>(kWidth, kHeight);
  }
  void TearDown() override {
    dc_.reset();
    ZqGraphicsTest::TearDown();
  }

  // The advance width of text on the item's font.
  int32_t Width(const char* text) {
    dc_->SetFont(item_.GetFont(), item_.GetTextSize());
    return dc_->MeasureText(text, -1);
  }

  static constexpr int32_t kWidth = 240;
  static constexpr int32_t kHeight = 80;
  std::unique_ptr<ZqRecordingContext> dc_;
  ZqTextItem item_{nullptr, "", ZqFont("Arial"), 12, ZqColor(255, 255, 255), 0};
};
