/*
 * Replaces the program's global operator new and delete: the new forms count a request and then
 * call malloc, and the delete forms only call free. The two totals never go down, so the cost of a
 * stretch of code is the difference between a reading before it and one after.
 */
#include "bench/allocation_counter/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations{0};
thread_local uint64_t t_allocations = 0;

void Count() {
  // Relaxed order is enough, as the total is only a number and publishes no other data between
  // threads.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  ++t_allocations;
}
}  // namespace

uint64_t CountedAllocations() {
  return g_allocations.load(std::memory_order_relaxed);
}

uint64_t CountedAllocationsOnThisThread() {
  return t_allocations;
}

void* operator new(size_t size) {
  Count();
  // malloc(0) may return null, which would look like a failure here, so an empty request takes one
  // byte.
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  // Counted once, inside the scalar form.
  return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(size != 0 ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
// GCC 12 takes the frees below for a mismatch with the inlined new (a known
// false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
