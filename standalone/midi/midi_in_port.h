// What a system MIDI input offers the message port above it, and how it
// hands the port what arrives.
#pragma once

#include <cstdint>
#include <string>

class IQvMidiInPort;

class IQvMidiInputCallback {
 public:
  // MIDI thread: bytes of system-exclusive data, in the order they came.
  virtual int32_t OnLongMessage(IQvMidiInPort* port, const uint8_t* bytes, uint32_t count) = 0;
  // MIDI thread: one short message, padded with zeros to three bytes.
  virtual int32_t OnShortMessage(IQvMidiInPort* port, const uint8_t message[3]) = 0;

 protected:
  ~IQvMidiInputCallback() = default;
};

class IQvMidiInPort {
 public:
  virtual ~IQvMidiInPort() = default;
  virtual std::string Name() const = 0;
  virtual bool IsOpen() const = 0;
  // 0 or a negative code of the MIDI input's table.
  virtual int32_t Open(IQvMidiInputCallback* callback) = 0;
  virtual int32_t Close() = 0;
  // -9410 when not open.
  virtual int32_t Start() = 0;
  virtual int32_t Stop() = 0;
};
