/*
 * Starts the shared clock pointer at the foundation's tick counter.
 */
#include "plugin/core/base/core_clock.h"

#include "foundation/qv_tick_count.h"

std::atomic<QvCoreClockFn> g_qvCoreClock{&QvGetTickCount};
