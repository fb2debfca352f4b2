// A root without a window whose ticks the tests give by hand, every 10 ms
// from 0, and a panel under it that writes down what its timers send.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_root_widget.h"

class TimerTest : public ::testing::Test {
 protected:
  struct Sent {
    ZqNotifyCode code;
    uint32_t at;
  };

  void SetUp() override {
    root_.AddChild(panel_, false);
    panel_->SetNotifyCallback(&Record, this);
  }

  // Ticks from the next 10 ms step up to and including until.
  void TickTo(uint32_t until) {
    for (; next_ <= until; next_ += 10) {
      now_ = next_;
      root_.FireTimers(now_);
    }
  }
  int32_t Entries(const IZqTimerReceiver* receiver) const {
    int32_t n = 0;
    for (IZqTimerReceiver* entry : root_.TimerReceivers()) n += entry == receiver;
    return n;
  }
  std::vector<uint32_t> SentAt(ZqNotifyCode code) const {
    std::vector<uint32_t> at;
    for (const Sent& s : sent_) {
      if (s.code == code) at.push_back(s.at);
    }
    return at;
  }

  static void Record(ZqNotifyCode code, ZqWidget*, void*, void* self) {
    auto* test = static_cast<TimerTest*>(self);
    test->sent_.push_back({code, test->now_});
  }

  ZqRootWidget root_{nullptr, 200, 200};
  ZqPanelWidget* panel_ = new ZqPanelWidget(ZqFourCC("pane"));
  std::vector<Sent> sent_;
  uint32_t now_ = 0;
  uint32_t next_ = 0;
};
