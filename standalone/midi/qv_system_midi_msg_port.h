// A message port over one system MIDI input: found by a part of its name,
// opened and started together, short messages handed to its consumer (or
// kept in a small ring while it has none) and system-exclusive data
// assembled in a ring of its own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "standalone/midi/midi_in_port.h"
#include "standalone/midi/midi_input_system.h"
#include "standalone/midi/qv_msg_port.h"

class IQvMidiInConsumerDelegate {
 public:
  // MIDI thread: one short message.
  virtual void OnMidiMessage(const uint8_t message[3]) = 0;

 protected:
  ~IQvMidiInConsumerDelegate() = default;
};

class QvSystemMidiMsgPort : public QvMsgPort, public IQvMidiInputCallback {
 public:
  static constexpr uint32_t kShortRingSize = 1024;
  static constexpr uint32_t kSysExRingSize = 65536;

  explicit QvSystemMidiMsgPort(std::string wantedName) : wantedName_(std::move(wantedName)) {}
  ~QvSystemMidiMsgPort() override;

  // The rings, and the first input of system whose name contains the wanted
  // name. 0; -2 no room for the rings; -9403 no such input (an empty wanted
  // name matches none).
  int32_t CreateSystemPort(IMidiInputSystem& system);
  // A port made for a given system input (tests).
  void SetSystemPort(std::unique_ptr<IQvMidiInPort> port, int32_t index);
  int32_t DeviceIndex() const { return deviceIndex_; }
  void SetConsumer(IQvMidiInConsumerDelegate* consumer);

  // 2 already open; -9404 no system input; else the input's open or start.
  int32_t Open() override;
  // 0.
  int32_t Close() override;
  // -9413 when not open; the input's start or stop.
  int32_t StartInput();
  int32_t StopInput();

  // 4 and one message; 0 none waiting; -9402 one read in part.
  int32_t ReadMessage(uint8_t message[4]);
  // The next whole system-exclusive message, at most max bytes of it kept;
  // the bytes it took.
  uint32_t ReadSysEx(uint8_t* to, uint32_t max);

  // IQvMidiInputCallback, on the MIDI thread. -9413: no consumer and the
  // ring is full; -9411: a message outgrew the ring, which is reset.
  int32_t OnLongMessage(IQvMidiInPort* port, const uint8_t* bytes, uint32_t count) override;
  int32_t OnShortMessage(IQvMidiInPort* port, const uint8_t message[3]) override;

 private:
  void ResetRings();
  void ResetSysEx();

  std::unique_ptr<IQvMidiInPort> systemPort_;
  int32_t deviceIndex_ = -1;
  IQvMidiInConsumerDelegate* consumer_ = nullptr;
  std::mutex ringMutex_;
  std::vector<uint8_t> shortRing_;
  uint32_t shortWrite_ = 0;
  uint32_t shortRead_ = 0;
  uint64_t shortWritten_ = 0;
  uint64_t shortReadTotal_ = 0;
  std::vector<uint8_t> sysExRing_;
  uint32_t sysExWrite_ = 0;
  int64_t sysExStart_ = -1;  // of the message being received
  uint32_t sysExRead_ = 0;
  std::string wantedName_;
};
