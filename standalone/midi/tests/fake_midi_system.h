// MIDI inputs in the test's own process: the names each API lists, and
// ports that keep the callback they were opened with.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "standalone/midi/midi_input_system.h"

class FakeMidiInPort : public IQvMidiInPort {
 public:
  // The port copies both arguments, so changing the system's openAnswer later affects ports made
  // after that, not ones already handed out.
  explicit FakeMidiInPort(MidiInputSource s, int32_t answer) : source(std::move(s)), openAnswer(answer) {}
  std::string Name() const override { return source.name; }
  bool IsOpen() const override { return callback != nullptr; }
  int32_t Open(IQvMidiInputCallback* c) override {
    // A negative answer plays a driver that refuses: callback stays as it was, so a port that was
    // closed still reports IsOpen as false.
    if (openAnswer < 0) return openAnswer;
    callback = c;
    return 0;
  }
  int32_t Close() override {
    callback = nullptr;
    return 0;
  }
  // A closed input answers -9410, as QvMIDIInPortRtMidi does.
  int32_t Start() override { return callback != nullptr ? 0 : -9410; }
  int32_t Stop() override { return callback != nullptr ? 0 : -9410; }

  MidiInputSource source;
  int32_t openAnswer;
  IQvMidiInputCallback* callback = nullptr;
};

class FakeMidiSystem : public IMidiInputSystem {
 public:
  bool alsa = true;
  std::vector<std::string> alsaNames;
  std::vector<std::string> jackNames;
  int32_t openAnswer = 0;
  // The pointers do not keep the ports alive, so a test may follow one just as long as the
  // controller or message port holding it exists.
  std::vector<FakeMidiInPort*> made;  // owned by the ports' users

  bool Available(RtMidi::Api api) override { return api == RtMidi::UNIX_JACK || alsa; }
  std::vector<std::string> PortNames(RtMidi::Api api) override {
    return api == RtMidi::LINUX_ALSA ? alsaNames : jackNames;
  }
  std::unique_ptr<IQvMidiInPort> MakePort(const MidiInputSource& source) override {
    auto port = std::make_unique<FakeMidiInPort>(source, openAnswer);
    made.push_back(port.get());
    return port;
  }
};
