// Something of the standalone's own that the run loop steps: a toolkit
// window port, the editor windows' X connection. The loop watches its
// descriptors for reading, wakes in time for its timeout and calls its
// Dispatch on every turn; Dispatch must not block.
#pragma once

#include <cstdint>
#include <vector>

class RunLoopSource {
 public:
  static constexpr uint32_t kNoTimeout = UINT32_MAX;

  virtual ~RunLoopSource() = default;
  virtual std::vector<int> GetFds() const = 0;
  // Milliseconds until the source has work without a descriptor showing
  // it (0: at once), or kNoTimeout.
  virtual uint32_t GetTimeoutMs() const = 0;
  virtual void Dispatch() = 0;
};
