// The heap blocks this thread asks for while a piece of code runs, seen
// through the sanitizer runtime's allocation hooks, for tests that show an
// audio path allocates nothing. Other threads are not counted. Without a
// sanitizer runtime nothing can be seen, and Available() is false.
#pragma once

#include <cstddef>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

class ThreadAllocations {
 public:
  static bool Available() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                  __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
    return installed;
  }

  // Runs code and answers how many blocks this thread allocated in it.
  template <typename Code>
  static size_t During(Code code) {
    Count() = 0;
    Counting() = true;
    code();
    Counting() = false;
    return Count();
  }

 private:
  static bool& Counting() {
    static thread_local bool counting = false;
    return counting;
  }
  static size_t& Count() {
    static thread_local size_t count = 0;
    return count;
  }
  static void OnMalloc(const volatile void*, size_t) {
    if (Counting()) ++Count();
  }
  static void OnFree(const volatile void*) {}
};
