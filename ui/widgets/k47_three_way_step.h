// The step of a three-way toggle (values 0..2) on each click. The channel
// selector 'CHSL' walks 1, 2, 0, 2, 1, 2, 0, ...: from 1 it goes up to 2 and
// on to 0, from 0 back through 2 to 1. Every other one swings between its
// ends, 0, 1, 2, 1, 0, ...; one starting in the middle goes up first.
#pragma once

#include <cstdint>

// The next value; *direction (false until the first end is reached) is
// the state carried between clicks.
int32_t K47ThreeWayStep(uint32_t id, int32_t value, int32_t minimum, int32_t maximum, bool* direction);
