// Every bridge operation as a test case: the message it must send, the
// attributes it must carry, a reply for it, and a call that checks what the
// operation makes of that reply. Shared by the transport's suites.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plugin/vst3/processor_bridge_vst.h"
#include "plugin/vst3/tests/bridge_halves.h"

namespace bridge_test {

struct OperationCase {
  const char* name;
  const char* messageId;
  bool isTry;
  std::map<std::string, Bytes> blobs;  // besides "AttrId_MessageID"
  std::map<std::string, int64_t> ints;
  std::optional<Bytes> reply;
  int32_t result;
  // Performs the operation and, when it succeeds, checks its outputs for
  // the reply above.
  // -> what the operation returned
  std::function<int32_t(QvVarnholtPluginProcessorBridgeVST&)> call;
  // What call must return.
  int32_t returns;
};

const std::vector<OperationCase>& Operations();

}  // namespace bridge_test
