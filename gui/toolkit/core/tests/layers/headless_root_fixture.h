// A running toolkit and a headless 400 x 300 port with a shown root, its
// clock at a known time: Tick(ms) moves the clock to ms after the port
// attached and runs one loop step, so that the root's receivers are ticked
// with ms. Widgets here expose their sub-pixel alignment.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"

// Ticks are given relative to this port start time.
constexpr uint32_t kPortStart = 1000;

class AlignedWidget : public ZqWidget {
 public:
  AlignedWidget(int32_t id, const ZqRect& rect, ZqColor color = ZqColor(200, 40, 40, 255))
      : ZqWidget(id, rect, color, nullptr) {}
  void Draw(ZqDrawContext& context, const ZqRect& clip) override { DrawBackground(context, false, clip); }
  float AlignX() const { return alignX_; }
  float AlignY() const { return alignY_; }
};

class HeadlessRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZqToolkitInit(0);
    ZqHeadlessSetClock(kPortStart);
    port_ = ZqWindowPortHeadless::Create(400, 300);
    ASSERT_TRUE(port_);
    Root().SetVisible(true, false);
  }
  void TearDown() override {
    port_.reset();
    ZqToolkitShutdown();
  }

  ZqRootWidget& Root() { return *port_->GetRootWidget(); }
  void Tick(uint32_t ms) {
    ZqHeadlessSetClock(kPortStart + ms);
    port_->RunPending();
  }
  void Press(ZqPoint at) {
    port_->InjectButton(true, 1, at);
    port_->InjectButton(false, 1, at);
    port_->RunPending();
  }

  std::unique_ptr<ZqWindowPortHeadless> port_;
};
