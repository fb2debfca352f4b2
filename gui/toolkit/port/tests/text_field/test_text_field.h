// ZqTestTextField: a text widget that the port's line editor can edit, in
// place of the text edit widget for the port's own checks. It hands the
// editor its text item's look and the options a test sets, logs every
// call it gets back ("edited <text>", "commit <text>", "end <reason>"),
// shows what was committed, and opens the editor on a double click.
#pragma once

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_text_edit_target.h"
#include "gui/widgets/zq_text_widget.h"

class ZqTestTextField : public ZqTextWidget, public ZqTextEditTarget {
 public:
  using Log = std::vector<std::string>;

  // 14 px "Arial", black on white, focusable; log may be null.
  ZqTestTextField(int32_t id, const ZqRect& rect, Log* log);

  // ZqWindowPort::BeginTextEdit on this widget's port; false without one.
  bool BeginEdit();

  ZqWidget* GetTextEditWidget() override { return this; }
  void GetTextEditLook(ZqTextEditLook* look) override;
  bool GetKeepActiveText() const override { return keepActive; }
  void SetEditedText(const char* text) override;
  void CommitText(const char* text) override;
  void EndEdit(int32_t reason) override;
  void OnDoubleClick(ZqPoint point, int32_t button, uint8_t modifiers) override;

  bool wantsReturn = false;
  bool keepActive = false;
  bool secure = false;
  std::string placeholder;
  ZqColor placeholderColor;
  int32_t ends = 0;

 private:
  Log* log_;
};
