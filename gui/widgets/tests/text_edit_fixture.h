// A field in a scripted-editor port's root, with the graphics runtime on
// the checks' fonts and a record of every notification the field sends:
// its code and, for '!ec_', the reason, for '!scv', the secret. Focus and
// click reports are left out.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/draw/tests/graphics_fixture.h"
#include "gui/widgets/tests/scripted_edit_port.h"
#include "gui/widgets/zq_text_edit_widget.h"

inline std::string ZqCodeText(ZqNotifyCode code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text.push_back(static_cast<char>((code >> shift) & 0xFF));
  return text;
}

class TextEditTest : public ZqGraphicsTest {
 protected:
  void SetUp() override {
    ZqGraphicsTest::SetUp();
    port_ = std::make_unique<ScriptedEditPort>(400, 300);
    port_->Root().SetVisible(true, false);
  }
  void TearDown() override {
    port_.reset();
    ZqGraphicsTest::TearDown();
  }

  // Adds widget to the root and listens to it.
  template <typename W>
  W* Adopt(W* widget) {
    widget->SetNotifyCallback(&Record, this);
    port_->Root().AddChild(widget, false);
    return widget;
  }
  ZqTextEditWidget* AddField(const ZqRect& rect = ZqRect(20, 20, 180, 44)) {
    return Adopt(new ZqTextEditWidget(7, rect, ZqFont("Arial"), 14, ZqColor(0, 0, 0), ZqColor(255, 255, 255)));
  }
  // A double click at the widget's middle, through the root.
  void DoubleClick(ZqWidget* widget) {
    const ZqRect bounds = widget->GetRectRelativeTo(nullptr);
    const ZqPoint at((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    port_->Root().HandleMouse(1, 0, at, 0);
    port_->Root().HandleMouse(2, 0, at, 0);
    port_->Root().HandleMouse(3, 0, at, 0);
    port_->Root().HandleMouse(2, 0, at, 0);
  }
  std::vector<std::string> Codes() const {
    std::vector<std::string> codes;
    for (const Heard& h : heard_) codes.push_back(h.code);
    return codes;
  }

  struct Heard {
    std::string code;
    int32_t reason;
    std::string secret;
  };
  static void Record(ZqNotifyCode code, ZqWidget*, void* data, void* self) {
    Heard h{ZqCodeText(code), -1, ""};
    if (h.code == "!fc_" || h.code == "!dc_" || h.code.substr(0, 2) == "!l" || h.code.substr(0, 2) == "!m") return;
    if (code == kZqNotifyEditEnded) h.reason = *static_cast<int32_t*>(data);
    if (code == kZqNotifySecureCommit) h.secret = static_cast<const char*>(data);
    static_cast<TextEditTest*>(self)->heard_.push_back(h);
  }

  std::unique_ptr<ScriptedEditPort> port_;
  std::vector<Heard> heard_;
};
