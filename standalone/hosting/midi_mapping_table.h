// The plug-in's MIDI controller assignments, read once when it loads: one
// entry per VST3 controller number (0..127 control changes, 128 channel
// aftertouch, 129 pitch bend). Written only while a plug-in loads, before
// MIDI input opens; read by MIDI input without a lock.
#pragma once

#include <array>
#include <cstdint>

#include "platform/vst3/component.h"
#include "platform/vst3/edit_controller.h"

struct MidiMappingEntry {
  bool mapped;
  uint8_t controller;
  uint32_t parameterId;
};

struct MidiMappingTable {
  static constexpr int kEntries = 130;
  std::array<MidiMappingEntry, kEntries> entries{};
};

// The program's table.
MidiMappingTable& ProgramMidiMapping();

// A controller without IMidiMapping leaves the table as it was. One with it
// clears the table, and when the component has an event input bus whose
// bus 0 has a channel, fills every controller number that bus 0, channel 0
// assigns.
void FillMidiMappingTable(Steinberg::Vst::IEditController* controller, Steinberg::Vst::IComponent* component,
                          MidiMappingTable& table);
