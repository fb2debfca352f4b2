// A widget that writes every input, focus, tick and window event it gets
// as one line of text into a log the test reads ("press 0 10,20 m0",
// "char 47 72", "window 80000003"), for the window ports' tests and
// probes; it draws its fill colour.
#pragma once

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_widget.h"

class ZqTestEventLogWidget : public ZqWidget {
 public:
  typedef std::vector<std::string> Log;

  // Focusable; ticks when ticks is set.
  ZqTestEventLogWidget(int32_t id, const ZqRect& rect, Log* log, bool ticks = false);

  // Its fill colour, as panels draw theirs.
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnDoubleClick(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseWheel(ZqPoint point, int32_t delta, uint8_t modifiers) override;
  void OnMouseDrag(bool inside, ZqPoint pressPoint, ZqPoint point, uint8_t modifiers) override;
  void OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) override;
  void OnKeyUp(ZqKeyCode key, uint8_t modifiers) override;
  void OnChar(const char* utf8, int32_t count) override;
  void OnRawKey(ZqKeyCode key, uint8_t modifiers) override;
  void OnWindowEvent(uint32_t code) override;
  void OnTimer(uint32_t milliseconds) override;

 private:
  void Write(const std::string& line);
  Log* log_;
};
