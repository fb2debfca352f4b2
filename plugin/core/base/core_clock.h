// The millisecond clock the processing core stamps and ages things by: the
// foundation's tick count unless a test points the seam at a clock of its
// own. Readings wrap after about 49.7 days; compare them only by unsigned
// difference.
#pragma once

#include <atomic>
#include <cstdint>

using QvCoreClockFn = uint32_t (*)();

// Read on the audio thread and on readout threads alike, hence atomic.
extern std::atomic<QvCoreClockFn> g_qvCoreClock;

inline uint32_t QvCoreNowMs() { return g_qvCoreClock.load(std::memory_order_relaxed)(); }

// Milliseconds from `since` to `now`, right across the wrap.
inline uint32_t QvCoreElapsedMs(uint32_t since, uint32_t now) { return now - since; }
