// The machine's vector units, for the kernels built twice (the x86-64
// baseline and x86-64-v3) that choose one build at first use. Asked through
// a choice of our own rather than the loader's ifunc, whose resolvers run
// before the sanitizers' runtimes are up.
#pragma once

// GCC compiles a function for another target inside one translation unit;
// elsewhere only the baseline is built.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define SPB_HAVE_WIDE_BUILDS 1
#endif

static inline bool spb_cpuHasAvx2Fma(void) {
#ifdef SPB_HAVE_WIDE_BUILDS
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
  return false;
#endif
}

static inline bool spb_cpuHasAvx(void) {
#ifdef SPB_HAVE_WIDE_BUILDS
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
#else
  return false;
#endif
}
