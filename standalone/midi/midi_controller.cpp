/*
 * Owns one port at a time and passes its short messages to the delegate, dropping them when there
 * is none. Open discards the old port first and sets the consumer before opening, so early
 * messages bypass the port's ring.
 */
#include "standalone/midi/midi_controller.h"

#include <new>

int32_t MidiController::Open(const std::string& name, IMidiInputSystem& system) {
  Delete();
  port_.reset(new (std::nothrow) QvSystemMidiMsgPort(name));
  if (port_ == nullptr) return -2;
  const int32_t created = port_->CreateSystemPort(system);
  if (created < 0) return created;
  port_->SetConsumer(this);
  return port_->Open();
}

void MidiController::Close() {
  if (port_ == nullptr) return;
  port_->SetConsumer(nullptr);
  port_->Close();
}

void MidiController::Delete() {
  Close();
  port_.reset();
}

void MidiController::OnMidiMessage(const uint8_t message[3]) {
  if (delegate_ != nullptr) delegate_->HandleMidiMessage(message);
}
