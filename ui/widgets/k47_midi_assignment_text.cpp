/*
 * Checks and formats a controller number: 7 gives "CC 7", while -1 or 128 gives an empty text.
 */
#include "ui/widgets/k47_midi_assignment_text.h"

bool K47HasMidiController(int32_t controller) {
  return controller >= 0 && controller < kK47MidiControllerCount;
}

std::string K47MidiAssignmentText(int32_t controller) {
  if (!K47HasMidiController(controller)) return {};
  return "CC " + std::to_string(controller);
}
