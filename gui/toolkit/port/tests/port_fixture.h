// A running toolkit and a headless 400 x 300 port whose root is shown and
// holds one event-logging widget over its whole area.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/toolkit/testing/test_event_log_widget.h"

class HeadlessPortTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(kZqOptionKeypadEnterAsEnter); }
  void TearDown() override {
    port_.reset();
    ZqToolkitShutdown();
  }

  // Restarts the toolkit with these options and makes the port again.
  void Start(uint32_t options) {
    if (port_) {
      port_.reset();
      ZqToolkitShutdown();
    }
    ZqToolkitInit(options);
    ZqHeadlessSetClock(1000);
    port_ = ZqWindowPortHeadless::Create(400, 300);
    ASSERT_TRUE(port_);
    Root().SetVisible(true, false);
    widget_ = new ZqTestEventLogWidget(7, ZqRect(0, 0, 400, 300), &log_, true);
    Root().AddChild(widget_, false);
    log_.clear();
  }

  ZqRootWidget& Root() { return *port_->GetRootWidget(); }
  void Click(uint32_t button, ZqPoint at, bool press) { port_->InjectButton(press, button, at); }

  std::unique_ptr<ZqWindowPortHeadless> port_;
  ZqTestEventLogWidget* widget_ = nullptr;
  ZqTestEventLogWidget::Log log_;
};
