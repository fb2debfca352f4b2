// The wall clock the update policy reads, in seconds since 1970. Tests put
// a clock of their own in its place.
#pragma once

#include <cstdint>

typedef uint32_t (*QvProductClock)();

uint32_t QvProductTimeNow();
// Null: the system clock again.
void QvSetProductClock(QvProductClock clock);
