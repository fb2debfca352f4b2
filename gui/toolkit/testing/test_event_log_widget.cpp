/*
 * Formats each event as a line of words and appends it to the test's log. The handlers build their
 * text with Line, Where and Mods and hand it to Write, which drops it when there is no log. Window
 * events also go on to the base class.
 */
#include "gui/toolkit/testing/test_event_log_widget.h"

#include <cstdio>
#include <initializer_list>

#include "gui/toolkit/core/zq_widget_flags.h"

namespace {

// Words joined by blanks, built by appending: the Release build's overlap
// warning misreads chains of + on short strings.
std::string Line(std::initializer_list<std::string> words) {
  std::string out;
  for (const std::string& w : words) {
    // The blank goes in only once there is text, so a line does not begin with one.
    if (!out.empty()) out.append(" ");
    out.append(w);
  }
  return out;
}

std::string Where(ZqPoint p) {
  std::string out = std::to_string(p.x);
  out.append(",");
  out.append(std::to_string(p.y));
  return out;
}

std::string Mods(uint8_t m) {
  std::string out = "m";
  // The uint8_t is promoted to an integer here, so 2 is written as the digit 2 and not as a
  // control character.
  out.append(std::to_string(m));
  return out;
}

}  // namespace

ZqTestEventLogWidget::ZqTestEventLogWidget(int32_t id, const ZqRect& rect, Log* log, bool ticks)
    : ZqWidget(id, rect, ZqColor(40, 40, 40, 255), nullptr), log_(log) {
  // The timer flag is added only on request, so that a log meant for input need not fill up with
  // tick lines.
  SetFlags(kZqFlagFocusable | kZqFlagTakesWheel | (ticks ? uint32_t{kZqFlagTimerTicks} : 0u), true, false);
}

void ZqTestEventLogWidget::Draw(ZqDrawContext& context, const ZqRect& clip) { DrawBackground(context, false, clip); }

void ZqTestEventLogWidget::Write(const std::string& line) {
  if (log_) log_->push_back(line);
}

void ZqTestEventLogWidget::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  Write(Line({"press", std::to_string(button), Where(point), Mods(modifiers)}));
}

// Whether the release fell inside the widget is not logged; the point still shows where it
// happened.
void ZqTestEventLogWidget::OnMouseUp(bool, ZqPoint point, int32_t button, uint8_t modifiers) {
  Write(Line({"release", std::to_string(button), Where(point), Mods(modifiers)}));
}

void ZqTestEventLogWidget::OnDoubleClick(ZqPoint point, int32_t button, uint8_t modifiers) {
  Write(Line({"double", std::to_string(button), Where(point), Mods(modifiers)}));
}

void ZqTestEventLogWidget::OnMouseWheel(ZqPoint, int32_t delta, uint8_t modifiers) {
  Write(Line({"wheel", std::to_string(delta), Mods(modifiers)}));
}

void ZqTestEventLogWidget::OnMouseDrag(bool, ZqPoint, ZqPoint point, uint8_t) { Write(Line({"drag", Where(point)})); }

void ZqTestEventLogWidget::OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) {
  // A held key reads as "repeat" and a first press as "down", so a test can tell them apart by the
  // first word.
  Write(Line({repeat ? "repeat" : "down", std::to_string(key), Mods(modifiers)}));
}

void ZqTestEventLogWidget::OnKeyUp(ZqKeyCode key, uint8_t modifiers) {
  Write(Line({"up", std::to_string(key), Mods(modifiers)}));
}

void ZqTestEventLogWidget::OnChar(const char* utf8, int32_t count) {
  std::string line = "char";
  for (int32_t i = 0; i < count; ++i) {
    char hex[4];
    // Four bytes hold a blank, two digits and the NUL. The cast through uint8_t keeps bytes from
    // 0x80 up from being sign-extended: 0xc3 gives " c3", where a signed char would give ffffffc3
    // and be cut off.
    std::snprintf(hex, sizeof hex, " %02x", static_cast<unsigned>(static_cast<uint8_t>(utf8[i])));
    line += hex;
  }
  Write(line);
}

void ZqTestEventLogWidget::OnRawKey(ZqKeyCode key, uint8_t modifiers) {
  Write(Line({"raw", std::to_string(key), Mods(modifiers)}));
}

void ZqTestEventLogWidget::OnWindowEvent(uint32_t code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08x", code);
  Write(Line({"window", hex}));
  // Called after the write, so lines that the base class's handling may cause follow this one.
  ZqWidget::OnWindowEvent(code);
}

void ZqTestEventLogWidget::OnTimer(uint32_t milliseconds) { Write(Line({"tick", std::to_string(milliseconds)})); }
