// The two small value forms that travel inside messages and records: a
// processing-core parameter value (int32 kind, then its 4-byte value) and an
// instance-to-instance notification (four int32).
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "plugin/core/processor/external_plugin_notify.h"

namespace QvParamKind {
constexpr int32_t kNone = 0;
constexpr int32_t kBool = 1;
constexpr int32_t kInt = 2;
constexpr int32_t kFloat = 3;
}  // namespace QvParamKind

constexpr uint32_t kQvParamValueBytes = 8;
constexpr uint32_t kQvNotificationBytes = 16;

// Kinds 1 (bool, its byte first), 2 (int) and 3 (float) write their own
// member; any other kind writes the integer member, so a kind-0 value holding
// a number keeps it. (The processing core's state chunks write values their
// own way, with every byte of a bool: these are the bridge's.)
void QvWriteParamValueBytes(const TorsaCore_Param_Value& value, uint8_t* out);
TorsaCore_Param_Value QvReadParamValueBytes(const uint8_t* in);

void QvWriteNotification(const EXTERNAL_PLUGIN_NOTIFY& notification, uint8_t* out);
EXTERNAL_PLUGIN_NOTIFY QvReadNotification(const uint8_t* in);

// Builders for the three kinds a caller writes most.
TorsaCore_Param_Value QvParamFloat(float f);
TorsaCore_Param_Value QvParamInt(int32_t kind, int32_t i);
