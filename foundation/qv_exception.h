// The foundation's one exception. It is thrown by value, as the bare
// enumerator, only for allocation faults and broken container invariants;
// everything a caller is expected to handle comes back as a result instead.
#pragma once

enum eQvException {
  kQvExceptionNoMemory = 1,    // an allocation failed, or a container has no storage
  kQvExceptionIndexRange = 2,  // an array index at or beyond the end
  kQvExceptionNoElement = 3,   // no current element (empty list head, finished walk)
};
