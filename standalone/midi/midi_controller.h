// The standalone's MIDI input: the one open port, each short message
// handed on to the application.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "standalone/midi/midi_input_system.h"
#include "standalone/midi/qv_system_midi_msg_port.h"

class IMidiEventDelegate {
 public:
  // MIDI thread.
  virtual void HandleMidiMessage(const uint8_t message[3]) = 0;

 protected:
  ~IMidiEventDelegate() = default;
};

class MidiController : public IQvMidiInConsumerDelegate {
 public:
  explicit MidiController(IMidiEventDelegate* delegate = nullptr) : delegate_(delegate) {}
  ~MidiController() { Delete(); }
  MidiController(const MidiController&) = delete;
  MidiController& operator=(const MidiController&) = delete;

  void SetDelegate(IMidiEventDelegate* delegate) { delegate_ = delegate; }
  // The first input whose name contains name, in place of the open one.
  // The port's open result; -2 no port; -9403 no such input.
  int32_t Open(const std::string& name, IMidiInputSystem& system = SystemMidiInputs());
  // The port stays, closed and without a consumer.
  void Close();
  // The port goes.
  void Delete();
  QvSystemMidiMsgPort* Port() const { return port_.get(); }

  void OnMidiMessage(const uint8_t message[3]) override;

 private:
  std::unique_ptr<QvSystemMidiMsgPort> port_;
  IMidiEventDelegate* delegate_;
};
