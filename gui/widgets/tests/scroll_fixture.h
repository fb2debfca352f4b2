// A running toolkit and a shown headless 400 x 300 port on the manual
// clock, with the scroll container registered, whose root writes down the
// scroll notifications its widgets send (code, sender id, sender value and
// the port's clock). Input goes in as the window system's events.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_scroll_codes.h"
#include "gui/widgets/zq_scroll_container_widget.h"

class ScrollTest : public ::testing::Test {
 protected:
  struct Heard {
    std::string code;
    int32_t id;
    int32_t value;
    uint32_t ms;
  };

  void SetUp() override {
    ZqUseTestFonts();
    ZqToolkitInit(0);
    ZqScrollContainerWidget::Register();
    ZqHeadlessSetClock(1000);
    port_ = ZqWindowPortHeadless::Create(400, 300);
    ASSERT_TRUE(port_);
    Root().SetVisible(true, false);
    Root().SetNotifyCallback(&Record, this);
  }
  void TearDown() override {
    Root().SetNotifyCallback(nullptr, nullptr);
    port_.reset();
    ZqSetScrollContainerCreator(nullptr);
    ZqToolkitShutdown();
  }

  ZqRootWidget& Root() { return *port_->GetRootWidget(); }
  void Step() { port_->RunPending(); }
  void Move(ZqPoint at) {
    port_->InjectMotion(at);
    Step();
  }
  void Press(ZqPoint at) {
    Move(at);
    port_->InjectButton(true, 1, at);
    Step();
  }
  void Release(ZqPoint at) {
    port_->InjectButton(false, 1, at);
    Step();
  }
  void Click(ZqPoint at) {
    Press(at);
    Release(at);
  }
  // One notch: towards the user (delta -1) when down.
  void Wheel(ZqPoint at, bool down) {
    Move(at);
    port_->InjectButton(true, down ? 5 : 4, at);
    port_->InjectButton(false, down ? 5 : 4, at);
    Step();
  }
  // The port ticks every 10 ms of its clock.
  void Ticks(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      ZqHeadlessAdvanceClock(10);
      Step();
    }
  }
  std::vector<std::string> Codes() const {
    std::vector<std::string> codes;
    for (const Heard& h : heard_) codes.push_back(h.code);
    return codes;
  }
  int32_t Count(const char* code) const {
    int32_t n = 0;
    for (const Heard& h : heard_) n += h.code == code ? 1 : 0;
    return n;
  }

  std::unique_ptr<ZqWindowPortHeadless> port_;
  std::vector<Heard> heard_;

 private:
  static void Record(ZqNotifyCode code, ZqWidget* sender, void*, void* self) {
    static const ZqNotifyCode kept[] = {kZqNotifyValueChangeBegin, kZqNotifyValueChangeEnd, kZqNotifyUserValueChange,
                                        kZqNotifyProgramValueChange, kZqNotifyPageUp,        kZqNotifyPageDown,
                                        kZqNotifyLineUp,           kZqNotifyLineDown,       kZqNotifyBarLayoutChanged,
                                        kZqNotifyScrolled,         kZqNotifyStepIndexChanged,
                                        kZqNotifyPageIndexChanged};
    bool keep = false;
    for (ZqNotifyCode k : kept) keep = keep || k == code;
    if (!keep) return;
    auto* test = static_cast<ScrollTest*>(self);
    const char name[5] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
                          static_cast<char>(code), 0};
    test->heard_.push_back({name, sender->GetId(), sender->GetValue(), test->port_->GetMilliseconds()});
  }
};

using CodeList = std::vector<std::string>;
