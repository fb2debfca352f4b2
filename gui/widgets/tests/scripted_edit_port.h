// A test window port with a scripted line editor: it opens over the field
// the widget hands it (unless told to decline), takes typed text, and ends
// by the port's commit rules: Return commits with reason 0; Tab, Escape
// and a click elsewhere commit with reason 1, or drop the text when the
// field wants Return and does not keep its live text; the program ending
// it gives reason 2 without a commit. Tab and Shift+Tab then move the
// root's focus, as the real ports do.
#pragma once

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_text_edit_target.h"
#include "gui/toolkit/testing/test_window_port.h"

class ScriptedEditPort : public ZqTestWindowPort {
 public:
  enum End { kReturn, kTab, kShiftTab, kEscape, kFocusLost };

  ScriptedEditPort(int32_t width, int32_t height) : ZqTestWindowPort(width, height) {}

  bool BeginTextEdit(ZqTextEditTarget* field) override;
  void EndTextEdit() override;

  // Each character given is a keystroke: the field hears every change.
  void Type(const std::string& text);
  void Finish(End end);

  bool decline = false;
  ZqTextEditTarget* field = nullptr;
  ZqTextEditLook look;  // as the field gave it when the editor opened
  std::string text;     // the editor's text
  int32_t begun = 0;
};
