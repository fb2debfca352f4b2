// Every operator new of the component benchmarks is counted, so a loop can
// show that it allocates nothing.
#pragma once

#include <cstdint>

uint64_t CountedAllocations();
