// ZqTextEditTarget: the field a window port's line editor lies over while
// the user types into it. The text edit widgets implement it beside their
// widget base; the port reads the field's look once when editing begins
// and reports the typed text back through the four calls below. It stands
// here, under the widgets, because the ports cannot depend on the widget
// library that depends on them.
#pragma once

#include <cstdint>
#include <string>

#include "gui/toolkit/draw/zq_color.h"
#include "gui/toolkit/draw/zq_font.h"
#include "gui/toolkit/draw/zq_point.h"

class ZqWidget;

// What the editor copies from the field when it opens.
struct ZqTextEditLook {
  std::string text;  // UTF-8, the field's current text
  ZqFont font;
  int32_t textSize = 0;
  ZqColor textColor;
  uint8_t alignment = 0;  // the text item's flags; 0x80 and above: several lines
  // The first baseline's origin in the field's text rectangle, from its
  // top-left corner, and the field's ascent, used when the editor cannot
  // measure its own.
  ZqPoint textOrigin;
  int32_t ascent = 0;
  bool wantsReturn = false;
  bool secure = false;
  int32_t maxLength = 0;  // characters; 0: no limit
  std::string placeholder;
  ZqColor placeholderColor;
};

class ZqTextEditTarget {
 public:
  // The field as a widget: where it lies and what it is filled with.
  virtual ZqWidget* GetTextEditWidget() = 0;
  virtual void GetTextEditLook(ZqTextEditLook* look) = 0;
  // Read when editing ends: whether typed text survives a discard.
  virtual bool GetKeepActiveText() const = 0;
  // The editor's text after every change.
  virtual void SetEditedText(const char* text) = 0;
  // The final text, before EndEdit, unless it was discarded.
  virtual void CommitText(const char* text) = 0;
  // reason: 0 Return, 1 otherwise (Tab, Escape, a click elsewhere), 2 the
  // program ended it.
  virtual void EndEdit(int32_t reason) = 0;

 protected:
  ~ZqTextEditTarget() = default;
};
