// An engine table that records every call the adapter makes, as short text
// without the instance handle ("setBypass(2,1)"), and forwards it to the
// engine. A test can also make the engine look stopped or answer a create
// with a code of its choosing.
#pragma once

#include <string>
#include <vector>

#include "plugin/core/adapter/engine_table.h"

namespace enginelog {

std::vector<std::string>& Calls();
// The calls whose text begins with prefix.
std::vector<std::string> CallsOf(const std::string& prefix);

struct Knobs {
  int32_t status = -1;   // >= 0: what getStatus answers instead of the engine
  int32_t createCode = 0;  // < 0: create answers it without calling the engine
  bool forwardInit = true;  // false: init answers 0 without starting the engine again
};
Knobs& TheKnobs();

const QvEngineTable& LoggingTable();

// Installs the logging table for a scope, with an empty log and plain knobs.
class Logged {
 public:
  Logged() {
    Calls().clear();
    TheKnobs() = Knobs{};
    QvInstallEngineTable(&LoggingTable());
  }
  ~Logged() { QvInstallEngineTable(nullptr); }
  Logged(const Logged&) = delete;
  Logged& operator=(const Logged&) = delete;
};

}  // namespace enginelog
