// The largest heap block asked for while a piece of code runs, seen through
// the sanitizer runtime's allocation hooks, for tests that show an input
// claiming a huge size is refused before anything of that size is
// allocated. Without a sanitizer runtime nothing can be seen, and
// Available() is false.
#pragma once

#include <atomic>
#include <cstddef>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

class LargestAllocation {
 public:
  static bool Available() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                  __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
    return installed;
  }

  // Runs code and answers the largest single allocation it made.
  template <typename Code>
  static size_t During(Code code) {
    Largest().store(0);
    code();
    return Largest().load();
  }

 private:
  static std::atomic<size_t>& Largest() {
    static std::atomic<size_t> largest{0};
    return largest;
  }
  static void OnMalloc(const volatile void*, size_t size) {
    size_t seen = Largest().load(std::memory_order_relaxed);
    while (size > seen && !Largest().compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
  }
  static void OnFree(const volatile void*) {}
};
