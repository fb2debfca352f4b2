/*
 * Gives the bridge its destructor and its one default operation, which leaves the string argument
 * untouched.
 */
#include "plugin/vst3/shell/processor_bridge.h"

#include "plugin/vst3/shell/bridge_result.h"

QvVarnholtPluginProcessorBridge::~QvVarnholtPluginProcessorBridge() = default;

int32_t QvVarnholtPluginProcessorBridge::GetHostVersion(QvString&) {
  return QvBridgeResult::kNotProvided;
}
