#include "engine/runtime/os/os_sleep.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace {

std::atomic<void (*)(void)> g_settleHook{nullptr};

constexpr long kSettleNanoseconds = 11L * 1000 * 1000;

}  // namespace

TorsaCore_Result os_sleepSettle() {
  if (void (*hook)(void) = g_settleHook.load()) {
    hook();
    return TORSACORE_OK;
  }
  timespec left{0, kSettleNanoseconds};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  return TORSACORE_OK;
}

void os_setSettleSleepHook(void (*hook)(void)) {
  g_settleHook.store(hook);
}
