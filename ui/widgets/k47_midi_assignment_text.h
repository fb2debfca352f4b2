// The text a learn widget shows for its parameter's MIDI controller.
#pragma once

#include <cstdint>
#include <string>

// The controller numbers a MIDI control change can carry.
constexpr int32_t kK47MidiControllerCount = 128;

bool K47HasMidiController(int32_t controller);

// "CC n" for a controller 0..127; empty for 255 (none) and any other value.
// Each call builds its own text, so that two editors of one process never
// share a buffer.
std::string K47MidiAssignmentText(int32_t controller);
