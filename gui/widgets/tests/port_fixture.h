// A running toolkit and a shown headless 400 x 300 port on the manual
// clock, whose root writes down the notifications its widgets send that
// the test keeps (Keeps), with the sender's id and value and the port's
// clock at each. Input goes in as the window system's events, through the
// port's translation and the root's dispatch.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"

class PortTest : public ::testing::Test {
 protected:
  struct Heard {
    std::string code;
    int32_t id;
    int32_t value;
    uint32_t ms;
  };

  static constexpr uint32_t kReturn = 0xff0d;
  static constexpr uint32_t kSpace = 0x20;
  static constexpr uint32_t kTab = 0xff09;
  static constexpr uint32_t kUp = 0xff52;
  static constexpr uint32_t kDown = 0xff54;

  explicit PortTest(std::initializer_list<ZqNotifyCode> kept) : kept_(kept) {}

  void SetUp() override {
    ZqUseTestFonts();
    ZqToolkitInit(0);
    ZqHeadlessSetClock(1000);
    port_ = ZqWindowPortHeadless::Create(400, 300);
    ASSERT_TRUE(port_);
    Root().SetVisible(true, false);
    Root().SetNotifyCallback(&Record, this);
  }
  void TearDown() override {
    Root().SetNotifyCallback(nullptr, nullptr);
    port_.reset();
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
  // One wheel notch: towards the user (delta -1) when down.
  void Wheel(ZqPoint at, bool down) {
    Move(at);
    port_->InjectButton(true, down ? 5 : 4, at);
    port_->InjectButton(false, down ? 5 : 4, at);
    Step();
  }
  void Key(bool press, uint32_t keysym) {
    port_->InjectKey(press, keysym, 0, keysym == kSpace ? " " : nullptr);
    Step();
  }
  void Tap(uint32_t keysym) {
    Key(true, keysym);
    Key(false, keysym);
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
    auto* test = static_cast<PortTest*>(self);
    bool keep = false;
    for (ZqNotifyCode k : test->kept_) keep = keep || k == code;
    if (!keep) return;
    const char name[5] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
                          static_cast<char>(code), 0};
    test->heard_.push_back({name, sender->GetId(), sender->GetValue(), test->port_->GetMilliseconds()});
  }

  std::vector<ZqNotifyCode> kept_;
};

using CodeList = std::vector<std::string>;
