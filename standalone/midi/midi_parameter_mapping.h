// A MIDI message as a parameter change: control changes and pitch bend on
// any channel, through the plug-in's MIDI assignments. Everything else
// (notes, aftertouch, program changes, clock and other system messages) is
// dropped, and so is everything while there is no processor.
#pragma once

#include <cstdint>

#include "standalone/hosting/midi_mapping_table.h"
#include "standalone/hosting/plugin_processor.h"

// MIDI thread. True when a change was queued.
bool MapMidiToParameter(const uint8_t message[3], const MidiMappingTable& table, PluginProcessor* processor);
