// Every operator new of a benchmark program that links this is counted, so
// a loop can show that it allocates nothing.
#pragma once

#include <cstdint>

uint64_t CountedAllocations();
