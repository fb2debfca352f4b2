// One system MIDI input through RtMidi, on the API it was listed under.
// RtMidi hands over whole messages: short ones go on as three bytes,
// system-exclusive ones byte by byte.
#pragma once

#include <rtmidi/RtMidi.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "standalone/midi/midi_in_port.h"
#include "standalone/midi/midi_input_system.h"

class QvMIDIInPortRtMidi : public IQvMidiInPort {
 public:
  QvMIDIInPortRtMidi(MidiInputSource source, std::string clientName);
  ~QvMIDIInPortRtMidi() override;

  std::string Name() const override { return source_.name; }
  bool IsOpen() const override { return in_ != nullptr; }
  // An open input is closed first.
  int32_t Open(IQvMidiInputCallback* callback) override;
  int32_t Close() override;
  int32_t Start() override;
  int32_t Stop() override;

  // RtMidi's errors as the MIDI input's codes.
  static int32_t MapError(RtMidiError::Type type);
  // One whole message from RtMidi, on its thread.
  void HandleMessage(const unsigned char* bytes, size_t count);

 private:
  MidiInputSource source_;
  std::string clientName_;
  std::unique_ptr<RtMidiIn> in_;
  IQvMidiInputCallback* callback_ = nullptr;
  std::atomic<bool> stopping_{true};
};
