// Every operator new of a benchmark program that links this is counted, so
// a loop can show that it allocates nothing.
#pragma once

#include <cstdint>

uint64_t CountedAllocations();
// Those the calling thread made: a test that counts one thread's work is not
// misled by other threads' allocations.
uint64_t CountedAllocationsOnThisThread();
