/*
 * Turns a control change or pitch bend into an index into the mapping table and a value from 0 to
 * 1, queued on the processor.
 */
#include "standalone/midi/midi_parameter_mapping.h"

#include <algorithm>

namespace {

constexpr int kPitchBend = 129;  // the VST3 controller number

}  // namespace

bool MapMidiToParameter(const uint8_t message[3], const MidiMappingTable& table, PluginProcessor* processor) {
  if (processor == nullptr) return false;
  const uint8_t kind = message[0] & 0xF0;
  int controller;
  double value;
  double most;
  if (kind == 0xB0) {
    controller = std::min<int>(message[1], kPitchBend);
    value = std::min<int>(message[2], 127);
    most = 127.0;
  } else if (kind == 0xE0) {
    controller = kPitchBend;
    // The low seven bits come first: bytes 0x00 0x40 give 64 << 7 = 8192, which ends up as about
    // 0.50003.
    value = std::min((message[2] << 7) | message[1], 16383);
    most = 16383.0;
  } else {
    return false;
  }
  const MidiMappingEntry& entry = table.entries[static_cast<size_t>(controller)];
  if (!entry.mapped) return false;
  // Exact at both ends: a value of 0 gives 0.0 and one equal to most gives 1.0.
  processor->QueueParameterChange(entry.parameterId, 1.0 - (most - value) / most);
  return true;
}
