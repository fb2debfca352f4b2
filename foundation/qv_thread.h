// Small thread helpers: sleeping, the calling thread's id and interlocked
// counters.
#pragma once

#include <cstdint>

// Sleeps for milliseconds (nothing for 0 or less).
void QvSleep(int32_t milliseconds);
// The calling thread's system-wide id.
uint32_t QvGetCurrentThreadId();
// Add or subtract 1 as one atomic step with a full barrier. -> the new value
uint32_t QvAtomicIncrement(uint32_t* counter);
uint32_t QvAtomicDecrement(uint32_t* counter);
