// The settling sleep the flow host waits after muting a DSP.
#pragma once

#include "engine/interface/torsacore.h"

// Sleeps 11 ms, or calls the hook instead when one is set.
TorsaCore_Result os_sleepSettle();
// Tests set a hook so they need not wait; null restores the real sleep.
void os_setSettleSleepHook(void (*hook)(void));
