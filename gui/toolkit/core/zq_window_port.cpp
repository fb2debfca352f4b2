/*
 * Holds the port's defaults, a damage hook that does nothing and the system clock, and the free
 * helpers over them.
 */
#include "gui/toolkit/core/zq_window_port.h"

#include <chrono>

void ZqWindowPort::MarkWindowDamage(const ZqRect&) {}

uint32_t ZqWindowPort::GetMilliseconds() const { return ZqGetMilliseconds(); }

void ZqInvalidateWindowRect(ZqWindowPort* port, const ZqRect& rect) {
  if (port && !rect.IsEmpty()) port->MarkWindowDamage(rect);
}

uint32_t ZqGetMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // Keeps the low 32 bits, so elapsed time needs unsigned subtraction.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

uint32_t ZqGetDoubleClickTime() { return 500; }
