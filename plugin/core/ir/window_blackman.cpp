/*
 * Hands the taps on to the host-rate converter's window.
 */
#include "plugin/core/ir/window_blackman.h"

#include "plugin/core/rate/blackman_window.h"

void WindowBlackman::Apply(float* taps, uint32_t count) const { QvNSPB_Blackman().Apply(taps, count); }
