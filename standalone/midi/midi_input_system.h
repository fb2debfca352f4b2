// The system's MIDI inputs: ALSA sequencer inputs when the sequencer device
// exists, then JACK inputs when a server answers, each API asked on its
// own. The index of an input is its position in that order. A seam, so
// that order and indices can be tested without either.
#pragma once

#include <rtmidi/RtMidi.h>

#include <memory>
#include <string>
#include <vector>

#include "standalone/midi/midi_in_port.h"

struct MidiInputSource {
  RtMidi::Api api;
  unsigned port;  // within its API
  std::string name;
};

class IMidiInputSystem {
 public:
  virtual ~IMidiInputSystem() = default;
  virtual bool Available(RtMidi::Api api) = 0;
  virtual std::vector<std::string> PortNames(RtMidi::Api api) = 0;
  virtual std::unique_ptr<IQvMidiInPort> MakePort(const MidiInputSource& source) = 0;
};

// ALSA, then JACK.
std::vector<MidiInputSource> ListMidiInputs(IMidiInputSystem& system);

// The program's system: RtMidi over ALSA and JACK, its clients named
// clientName.
IMidiInputSystem& SystemMidiInputs();
void SetMidiClientName(const std::string& clientName);
// Another system for the program (tests); null puts the real one back.
void SetMidiInputSystem(IMidiInputSystem* system);

// The names of all inputs in order.
int32_t QvEnumerateMidiInDevices(std::vector<std::string>* names);
