#include "gui/toolkit/testing/test_event_log_widget.h"

#include <cstdio>

#include "gui/toolkit/core/zq_widget_flags.h"

namespace {

std::string Where(ZqPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
std::string Mods(uint8_t m) { return "m" + std::to_string(m); }

}  // namespace

ZqTestEventLogWidget::ZqTestEventLogWidget(int32_t id, const ZqRect& rect, Log* log, bool ticks)
    : ZqWidget(id, rect, ZqColor(40, 40, 40, 255), nullptr), log_(log) {
  SetFlags(kZqFlagFocusable | kZqFlagTakesWheel | (ticks ? uint32_t{kZqFlagTimerTicks} : 0u), true, false);
}

void ZqTestEventLogWidget::Draw(ZqDrawContext& context, const ZqRect& clip) { DrawBackground(context, false, clip); }

void ZqTestEventLogWidget::Write(const std::string& line) {
  if (log_) log_->push_back(line);
}

void ZqTestEventLogWidget::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  Write("press " + std::to_string(button) + " " + Where(point) + " " + Mods(modifiers));
}

void ZqTestEventLogWidget::OnMouseUp(bool, ZqPoint point, int32_t button, uint8_t modifiers) {
  Write("release " + std::to_string(button) + " " + Where(point) + " " + Mods(modifiers));
}

void ZqTestEventLogWidget::OnDoubleClick(ZqPoint point, int32_t button, uint8_t modifiers) {
  Write("double " + std::to_string(button) + " " + Where(point) + " " + Mods(modifiers));
}

void ZqTestEventLogWidget::OnMouseWheel(ZqPoint, int32_t delta, uint8_t modifiers) {
  Write("wheel " + std::to_string(delta) + " " + Mods(modifiers));
}

void ZqTestEventLogWidget::OnMouseDrag(bool, ZqPoint, ZqPoint point, uint8_t) { Write("drag " + Where(point)); }

void ZqTestEventLogWidget::OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) {
  Write(std::string(repeat ? "repeat " : "down ") + std::to_string(key) + " " + Mods(modifiers));
}

void ZqTestEventLogWidget::OnKeyUp(ZqKeyCode key, uint8_t modifiers) {
  Write("up " + std::to_string(key) + " " + Mods(modifiers));
}

void ZqTestEventLogWidget::OnChar(const char* utf8, int32_t count) {
  std::string line = "char";
  for (int32_t i = 0; i < count; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02x", static_cast<unsigned>(static_cast<uint8_t>(utf8[i])));
    line += hex;
  }
  Write(line);
}

void ZqTestEventLogWidget::OnRawKey(ZqKeyCode key, uint8_t modifiers) {
  Write("raw " + std::to_string(key) + " " + Mods(modifiers));
}

void ZqTestEventLogWidget::OnWindowEvent(uint32_t code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08x", code);
  Write(std::string("window ") + hex);
  ZqWidget::OnWindowEvent(code);
}

void ZqTestEventLogWidget::OnTimer(uint32_t milliseconds) { Write("tick " + std::to_string(milliseconds)); }
