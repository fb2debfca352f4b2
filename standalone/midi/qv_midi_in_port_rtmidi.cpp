/*
 * Wraps one RtMidiIn, which exists only while the port is open. Messages travel from RtMidi's
 * thread through RtMidiMessage to HandleMessage, which sorts them into long and short ones for the
 * callback. They pass only after Open and then Start, since stopping_ is true from construction
 * and again after Stop or Close.
 */
#include "standalone/midi/qv_midi_in_port_rtmidi.h"

#include <new>
#include <vector>

namespace {

void RtMidiMessage(double, std::vector<unsigned char>* message, void* user) {
  if (message != nullptr && !message->empty()) {
    static_cast<QvMIDIInPortRtMidi*>(user)->HandleMessage(message->data(), message->size());
  }
}

}  // namespace

QvMIDIInPortRtMidi::QvMIDIInPortRtMidi(MidiInputSource source, std::string clientName)
    : source_(std::move(source)), clientName_(std::move(clientName)) {}

QvMIDIInPortRtMidi::~QvMIDIInPortRtMidi() { Close(); }

int32_t QvMIDIInPortRtMidi::MapError(RtMidiError::Type type) {
  switch (type) {
    case RtMidiError::INVALID_DEVICE:
    case RtMidiError::NO_DEVICES_FOUND:
    case RtMidiError::INVALID_PARAMETER:
      return -9403;
    case RtMidiError::MEMORY_ERROR:
      return -9409;
    case RtMidiError::INVALID_USE:
      return -9408;
    default:
      return -9402;
  }
}

int32_t QvMIDIInPortRtMidi::Open(IQvMidiInputCallback* callback) {
  if (in_ != nullptr) {
    const int32_t closed = Close();
    if (closed < 0) return closed;
  }
  try {
    auto in = std::make_unique<RtMidiIn>(source_.api, clientName_);
    // Clock and active sensing are dropped further up anyway.
    in->ignoreTypes(false, true, true);
    in->openPort(source_.port, "midi_in");
    // Taken over only once openPort has succeeded; if it throws, in_ stays null and the port
    // counts as closed.
    in_ = std::move(in);
  } catch (const RtMidiError& e) {
    return MapError(e.getType());
  } catch (const std::bad_alloc&) {
    return -9409;
  }
  // Set before RtMidi gets its callback, because HandleMessage may run on RtMidi's thread from
  // then on.
  callback_ = callback;
  in_->setCallback(RtMidiMessage, this);
  return 0;
}

int32_t QvMIDIInPortRtMidi::Close() {
  // Raised first, so messages that arrive during the teardown are dropped in HandleMessage.
  stopping_.store(true);
  if (in_ == nullptr) return 0;
  try {
    in_->cancelCallback();
    in_->closePort();
  } catch (const RtMidiError&) {
    // The port goes with its RtMidi object below.
  }
  in_.reset();
  callback_ = nullptr;
  return 0;
}

int32_t QvMIDIInPortRtMidi::Start() {
  if (in_ == nullptr) return -9410;
  stopping_.store(false);
  return 0;
}

int32_t QvMIDIInPortRtMidi::Stop() {
  if (in_ == nullptr) return -9410;
  stopping_.store(true);
  return 0;
}

void QvMIDIInPortRtMidi::HandleMessage(const unsigned char* bytes, size_t count) {
  if (stopping_.load() || callback_ == nullptr) return;
  if (bytes[0] == 0xF0) {
    callback_->OnLongMessage(this, bytes, static_cast<uint32_t>(count));
    return;
  }
  // A program change C0 05 goes on as C0 05 00. bytes[0] can be read because RtMidiMessage holds
  // back empty messages.
  uint8_t message[3] = {bytes[0], count > 1 ? bytes[1] : uint8_t{0}, count > 2 ? bytes[2] : uint8_t{0}};
  callback_->OnShortMessage(this, message);
}
