// QvUIEvent: what any thread hands the UI thread of one application object,
// a code from the one numbering the whole user interface shares and a
// payload. QvUIEventQueue is the ring they wait in.
#pragma once

#include <cstdint>

#include "foundation/qv_queue.h"
#include "foundation/qv_variant.h"

struct QvUIEvent {
  // First, so that the queue's default match (the first 32-bit word)
  // compares codes.
  uint32_t code = 0;
  QvVariant payload;

  QvUIEvent() = default;
  QvUIEvent(uint32_t c, const QvVariant& p) : code(c), payload(p) {}
};

// The framework's own codes; the product's are below 0x10000.
enum QvUIEventCode : uint32_t {
  kQvUIEventCommand = 0x10000,            // Int32 command id
  kQvUIEventPreferenceChanged = 0x10001,  // {"key": String, "value"}
  // {"app" or "vc": the receiver as a pointer, "dlgID": Int32, "result":
  // Bool, "files": Array of String, "dir": String}
  kQvUIEventFileDialogFinished = 0x10002,
};

class QvUIEventQueue : public QvQueue<QvUIEvent> {
 public:
  static constexpr int32_t kCapacity = 4096;  // 4095 events wait at most
  QvUIEventQueue() : QvQueue<QvUIEvent>(kCapacity) {}
};
