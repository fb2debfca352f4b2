// Widget classes and fixtures for the widget core's tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"

// A concrete class as the toolkit's own are: it clones and copies, and lets
// tests see the fields the base keeps.
class TestWidget : public ZqWidget {
 public:
  static constexpr ZqWidgetType kType = ZqFourCC("tstw");

  explicit TestWidget(int32_t id = 0, const ZqRect& rect = ZqRect(0, 0, 10, 10), ZqImage* image = nullptr)
      : ZqWidget(id, rect, ZqColor(), image) {}

  ZqWidget* Clone(bool deep) const override {
    auto* copy = new TestWidget(0, ZqRect(), nullptr);
    copy->CopyFrom(this, deep);
    return copy;
  }
  ZqWidgetType GetType() const override { return kType; }
  void OnFocusChanged(bool gained, bool) override { focusEvents.push_back(gained); }

  ZqWidgetData& Data() const { return *data_; }
  int32_t ImageFrame() const { return imageFrame_; }
  void SetImageFrame(int32_t frame) { imageFrame_ = frame; }
  uint8_t CornerMask() const { return cornerMask_; }

  std::vector<bool> focusEvents;
};

// A class that forgot Clone.
class NoCloneWidget : public ZqWidget {
 public:
  explicit NoCloneWidget(int32_t id) : ZqWidget(id, ZqRect(0, 0, 10, 10), ZqColor(), nullptr) {}
};

// A root of 400 x 300 without a window.
class RootTest : public ::testing::Test {
 protected:
  ZqRootWidget root{nullptr, 400, 300};
};

// Tests that make images: the graphics runtime runs on the checks' fonts.
class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZqUseTestFonts();
    ASSERT_TRUE(ZqGraphicsStartup());
  }
  void TearDown() override {
    ZqImageDB::Shutdown();
    ZqGraphicsShutdown();
  }
  // Opaque pixels of one colour.
  static ZqImage* MakeImage(int32_t width, int32_t height) {
    return ZqImage::CreateFromPixels(
        std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF336699u),
        ZqPoint(width, height));
  }
};
