// The engine stage of the render path as a test sets it: an engine table
// that logs like enginelog's but answers render and getLatency itself, so a
// test knows what the engine was handed and decides what it gives back.
#pragma once

#include <cstdint>
#include <vector>

#include "plugin/core/adapter/engine_table.h"

namespace renderstage {

enum class Mode {
  kForward,   // the real engine renders
  kCopy,      // output = input, at once
  kNegate,    // output = -input
  kLeftOnly,  // left = input left, right silent
  kFail,      // render answers `code` and writes nothing
};

struct Stage {
  Mode mode = Mode::kCopy;
  int32_t code = -44;
  int32_t latency = 16;
  // Every frame the engine was handed, and the frame counts of the calls.
  std::vector<float> left;
  std::vector<float> right;
  std::vector<int32_t> calls;
  uint8_t runControl = 0;
  // False: nothing is recorded, so a render allocates nothing here.
  bool record = true;
};

Stage& TheStage();
const QvEngineTable& StageTable();

// Installs the stage table for a scope, with a fresh stage.
class Staged {
 public:
  Staged() {
    TheStage() = Stage{};
    QvInstallEngineTable(&StageTable());
  }
  ~Staged() { QvInstallEngineTable(nullptr); }
  Staged(const Staged&) = delete;
  Staged& operator=(const Staged&) = delete;
};

}  // namespace renderstage
