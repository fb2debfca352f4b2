// A running toolkit on the checks' fonts and a shown headless 400 x 300
// port holding three text fields one above the other (ids 1 to 3) and an
// event-logging widget below them (id 9), all logging into one log.
#pragma once

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <memory>
#include <string>

#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/port/headless_clipboard.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/tests/text_field/test_text_field.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/toolkit/testing/test_event_log_widget.h"

class TextEntryTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kShift = 0x1;
  static constexpr uint32_t kCtrl = 0x4;

  void SetUp() override {
    ZqUseTestFonts();
    ZqToolkitInit(kZqOptionKeypadEnterAsEnter);
    ZqHeadlessSetClock(1000);
    ZqHeadlessSetSelectionText(0, "");
    ZqHeadlessSetSelectionText(1, "");
    port_ = ZqWindowPortHeadless::Create(400, 300);
    ASSERT_TRUE(port_);
    Root().SetVisible(true, false);
    for (int32_t i = 0; i < 3; ++i) {
      fields_[i] = new ZqTestTextField(i + 1, ZqRect(20, 20 + 40 * i, 220, 46 + 40 * i), &log_);
      Root().AddChild(fields_[i], false);
    }
    other_ = new ZqTestEventLogWidget(9, ZqRect(20, 200, 220, 240), &log_);
    Root().AddChild(other_, false);
    port_->RunPending();
  }
  void TearDown() override {
    port_.reset();
    ZqToolkitShutdown();
  }

  ZqRootWidget& Root() { return *port_->GetRootWidget(); }
  ZqTestTextField& Field(int32_t i) { return *fields_[i]; }
  // Field i holds the focus and is edited from text.
  void Edit(int32_t i, const char* text) {
    Field(i).SetText(text, false);
    Root().SetFocus(&Field(i), false);
    ASSERT_TRUE(Field(i).BeginEdit());
    log_.clear();
  }
  // Each character as its own key press.
  void Type(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
      size_t n = 1;
      while (i + n < text.size() && (static_cast<uint8_t>(text[i + n]) & 0xC0) == 0x80) ++n;
      port_->InjectKey(true, XK_x, 0, text.substr(i, n).c_str());
      port_->InjectKey(false, XK_x, 0);
      i += n;
    }
  }
  void Key(uint32_t keysym, uint32_t state = 0) {
    port_->InjectKey(true, keysym, state);
    port_->InjectKey(false, keysym, state);
  }
  void Click(ZqPoint at, uint32_t button = 1) {
    port_->InjectButton(true, button, at);
    port_->InjectButton(false, button, at);
  }
  const ZqTextEntry& Entry() { return *port_->GetTextEntry(); }

  std::unique_ptr<ZqWindowPortHeadless> port_;
  ZqTestTextField* fields_[3] = {};
  ZqTestEventLogWidget* other_ = nullptr;
  ZqTestEventLogWidget::Log log_;
};
