/*
 * Reads the time through an atomically swapped function pointer, so a clock set on one thread can
 * be used by readers on another.
 */
#include "app/product/qv_product_clock.h"

#include <atomic>
#include <ctime>

namespace {

uint32_t SystemSeconds() {
  return static_cast<uint32_t>(std::time(nullptr));
}

std::atomic<QvProductClock> g_clock{&SystemSeconds};

}  // namespace

uint32_t QvProductTimeNow() {
  return g_clock.load(std::memory_order_acquire)();
}

void QvSetProductClock(QvProductClock clock) {
  g_clock.store(clock ? clock : &SystemSeconds, std::memory_order_release);
}
