// Edits the plug-in's processor reports through the host's component
// handler, on their way to the UI thread, which hands them to the edit
// controller.
#pragma once

#include <cstdint>

#include "foundation/qv_queue.h"
#include "foundation/qv_variant.h"

struct KtrVSTUIEvent {
  static constexpr uint32_t kBeginEdit = 126976;    // data: the parameter id
  static constexpr uint32_t kEndEdit = 126977;      // data: the parameter id
  static constexpr uint32_t kPerformEdit = 126978;  // data: {"id", "value" (32-bit float)}

  uint32_t code;
  QvVariant data;
};

// 4096 places, of which the ring holds 4095: a full queue refuses the new
// event.
class KtrVSTUIEventQueue : public QvQueue<KtrVSTUIEvent> {
 public:
  static constexpr int32_t kCapacity = 4096;
  KtrVSTUIEventQueue() : QvQueue<KtrVSTUIEvent>(kCapacity) {}
};
