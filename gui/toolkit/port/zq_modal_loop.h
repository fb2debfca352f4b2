// The loop of a window that holds the user until it ends (a blocking
// dialog): it steps every window of the process, not only the modal one,
// so an owner whose click opened the dialog still paints, fires its timers
// and takes its posted messages while its own step waits further up the
// stack. UI thread only.
#pragma once

#include <cstdint>
#include <functional>

class ZqWindowPortBase;

enum ZqModalLoopEnd : int32_t {
  kZqModalDone = 0,      // done() became true
  kZqModalGone = 1,      // the modal window went away first
  kZqModalTimeout = 2,   // timeoutMs passed on the modal port's clock
  // Headless only: no window has a timer or a posted message left, so
  // nothing could ever make done() true.
  kZqModalIdle = 3,
};

// Steps until done() is true. On X11 it waits for the connection, the
// posted messages and the next due timer of any window; on the headless
// clock it jumps to what is due next.
ZqModalLoopEnd ZqRunModalLoop(ZqWindowPortBase* modal, const std::function<bool()>& done, uint32_t timeoutMs);
