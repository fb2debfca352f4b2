/*
 * Joins a system input, whose callbacks come on the MIDI thread, to a consumer or to readers
 * polling the two rings. CreateSystemPort or SetSystemPort has to supply the input before Open can
 * succeed. portMutex_ covers opening and closing, ringMutex_ the consumer and the rings; where
 * both are held, portMutex_ is taken first. Notifications go out with portMutex_ held, so an
 * observer must not open, close, start or stop the port from one.
 */
#include "standalone/midi/qv_system_midi_msg_port.h"

#include <new>

// Stops the input while the rings and mutexes its callbacks use still exist.
QvSystemMidiMsgPort::~QvSystemMidiMsgPort() { Close(); }

int32_t QvSystemMidiMsgPort::CreateSystemPort(IMidiInputSystem& system) {
  try {
    shortRing_.assign(kShortRingSize, 0);
    sysExRing_.assign(kSysExRingSize, 0);
  } catch (const std::bad_alloc&) {
    return -2;
  }
  ResetRings();
  // find matches an empty string anywhere, so without this check an empty name would take the
  // first input.
  if (wantedName_.empty()) return -9403;
  const std::vector<MidiInputSource> inputs = ListMidiInputs(system);
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (inputs[i].name.find(wantedName_) != std::string::npos) {
      SetSystemPort(system.MakePort(inputs[i]), static_cast<int32_t>(i));
      return systemPort_ != nullptr ? 0 : -2;
    }
  }
  return -9403;
}

void QvSystemMidiMsgPort::SetSystemPort(std::unique_ptr<IQvMidiInPort> port, int32_t index) {
  systemPort_ = std::move(port);
  deviceIndex_ = systemPort_ != nullptr ? index : -1;
  if (shortRing_.empty()) {
    shortRing_.assign(kShortRingSize, 0);
    sysExRing_.assign(kSysExRingSize, 0);
  }
}

void QvSystemMidiMsgPort::SetConsumer(IQvMidiInConsumerDelegate* consumer) {
  std::lock_guard<std::mutex> hold(ringMutex_);
  consumer_ = consumer;
}

int32_t QvSystemMidiMsgPort::Open() {
  std::lock_guard<std::mutex> hold(portMutex_);
  if (open_) return 2;
  if (systemPort_ == nullptr) return -9404;
  Notify("WillOpen");
  int32_t result = systemPort_->Open(this);
  if (result >= 0) result = systemPort_->Start();
  if (result >= 0) {
    Notify("DidOpen");
    ResetRings();
    open_ = true;
  } else {
    // Also undoes an open whose start failed, so the input is not left open while open_ is false.
    systemPort_->Close();
  }
  return result;
}

int32_t QvSystemMidiMsgPort::Close() {
  std::lock_guard<std::mutex> hold(portMutex_);
  if (!open_) return 0;
  Notify("WillClose");
  systemPort_->Stop();
  systemPort_->Close();
  open_ = false;
  Notify("DidClose");
  return 0;
}

int32_t QvSystemMidiMsgPort::StartInput() {
  std::lock_guard<std::mutex> hold(portMutex_);
  return open_ ? systemPort_->Start() : -9413;
}

int32_t QvSystemMidiMsgPort::StopInput() {
  std::lock_guard<std::mutex> hold(portMutex_);
  return open_ ? systemPort_->Stop() : -9413;
}

void QvSystemMidiMsgPort::ResetRings() {
  std::lock_guard<std::mutex> hold(ringMutex_);
  shortWrite_ = shortRead_ = 0;
  shortWritten_ = shortReadTotal_ = 0;
  ResetSysEx();
}

// The caller holds ringMutex_; OnLongMessage calls this under the lock, so taking it here would
// deadlock.
void QvSystemMidiMsgPort::ResetSysEx() {
  sysExWrite_ = 0;
  sysExStart_ = -1;
  sysExRead_ = 0;
}

int32_t QvSystemMidiMsgPort::OnShortMessage(IQvMidiInPort*, const uint8_t message[3]) {
  std::unique_lock<std::mutex> hold(ringMutex_);
  if (IQvMidiInConsumerDelegate* consumer = consumer_) {
    // Released before the call, so the consumer may itself call SetConsumer or ReadMessage.
    hold.unlock();
    consumer->OnMidiMessage(message);
    return 0;
  }
  // The running totals tell a full ring from an empty one, where the two indexes are equal either
  // way. At 4 bytes a message, 256 fit and the next is refused.
  if (shortRing_.empty() || kShortRingSize - (shortWritten_ - shortReadTotal_) < 4) return -9413;
  const uint8_t bytes[4] = {message[0], message[1], message[2], 0};
  for (uint8_t b : bytes) {
    shortRing_[shortWrite_] = b;
    shortWrite_ = (shortWrite_ + 1) % kShortRingSize;
  }
  shortWritten_ += 4;
  return 0;
}

int32_t QvSystemMidiMsgPort::ReadMessage(uint8_t message[4]) {
  std::lock_guard<std::mutex> hold(ringMutex_);
  const uint64_t waiting = shortWritten_ - shortReadTotal_;
  if (waiting < 4) return 0;
  for (int i = 0; i < 4; ++i) {
    message[i] = shortRing_[shortRead_];
    shortRead_ = (shortRead_ + 1) % kShortRingSize;
  }
  shortReadTotal_ += 4;
  return 4;
}

int32_t QvSystemMidiMsgPort::OnLongMessage(IQvMidiInPort*, const uint8_t* bytes, uint32_t count) {
  std::lock_guard<std::mutex> hold(ringMutex_);
  if (sysExRing_.empty()) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    if (b == 0xF0) {
      // An unfinished message is dropped and its room reused.
      if (sysExStart_ >= 0) sysExWrite_ = static_cast<uint32_t>(sysExStart_);
      sysExStart_ = sysExWrite_;
    } else if (b < 0x80 || b == 0xF7) {
      if (sysExStart_ < 0) continue;
    } else {
      // Any other status byte abandons the message under way and gives its room back. The reader
      // stops at sysExStart_, so it has taken none of it.
      if (sysExStart_ >= 0) sysExWrite_ = static_cast<uint32_t>(sysExStart_);
      sysExStart_ = -1;
      continue;
    }
    const uint32_t next = (sysExWrite_ + 1) % kSysExRingSize;
    // Running into its own start means the message fills the ring: begun at 0, it may use indexes
    // 0 to 65534, and a byte for 65535 gives next = 0 and resets everything.
    if (b != 0xF0 && next == static_cast<uint32_t>(sysExStart_)) {
      ResetSysEx();
      return -9411;
    }
    sysExRing_[sysExWrite_] = b;
    sysExWrite_ = next;
    if (b == 0xF7) sysExStart_ = -1;
  }
  return 0;
}

uint32_t QvSystemMidiMsgPort::ReadSysEx(uint8_t* to, uint32_t max) {
  std::lock_guard<std::mutex> hold(ringMutex_);
  uint32_t counted = 0;
  uint32_t at = sysExRead_;
  // Stops short of a message still being received, so only finished ones are read; with none
  // waiting the result is 0.
  while (at != sysExWrite_ && static_cast<int64_t>(at) != sysExStart_) {
    const uint8_t b = sysExRing_[at];
    // Bytes past max are counted and consumed but not stored: a 10-byte message read with max 4
    // returns 10, and its last 6 bytes are gone.
    if (counted < max) to[counted] = b;
    ++counted;
    at = (at + 1) % kSysExRingSize;
    if (b == 0xF7) break;
  }
  sysExRead_ = at;
  return counted;
}
