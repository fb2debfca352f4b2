/*
 * Holds one atomic flag; relaxed ordering makes access race-free but orders no other memory.
 */
#include "gui/toolkit/draw/draw_options.h"

#include <atomic>

namespace {
std::atomic<bool> gAntialiasOff{false};
}

void ZqSetAntialiasOffByDefault(bool off) { gAntialiasOff.store(off, std::memory_order_relaxed); }
bool ZqAntialiasOffByDefault() { return gAntialiasOff.load(std::memory_order_relaxed); }
