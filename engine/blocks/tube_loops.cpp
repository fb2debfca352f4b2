/*
 * Compiles one loop source twice, in a baseline namespace and, where wide builds are enabled, in
 * an AVX2 one. The first call to tubeLoops asks the CPU once and fixes the table that later calls
 * return.
 */
#include "engine/blocks/tube_loops.h"

#include "engine/blocks/cpu_features.h"

namespace {

namespace tube_base {
#include "engine/blocks/tube_loops.inc"
}  // namespace tube_base

#ifdef SPB_HAVE_WIDE_BUILDS
#define TUBE_HAVE_WIDE 1
#pragma GCC push_options
#pragma GCC target("arch=x86-64-v3")
namespace tube_wide {
#include "engine/blocks/tube_loops.inc"
}  // namespace tube_wide
#pragma GCC pop_options
#endif

#define TUBE_LOOPS(ns)            \
  TubeLoops {                     \
    ns::z30Plain, ns::z30Feedback \
  }

}  // namespace

const TubeLoops* tubeLoops(void) {
  static const TubeLoops chosen = [] {
#ifdef TUBE_HAVE_WIDE
    if (spb_cpuHasAvx2Fma()) return TUBE_LOOPS(tube_wide);
#endif
    return TUBE_LOOPS(tube_base);
  }();
  return &chosen;
}
