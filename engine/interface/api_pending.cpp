// Entries whose work arrives with the flow edits, presets and impulse
// responses. Until then each one refuses its call, so the interface
// is whole and a host that calls ahead of time gets an answer, not a crash.
#include "engine/interface/torsacore.h"

extern "C" {


























































}  // extern "C"
