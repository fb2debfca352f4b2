// A toolkit window port (anything with GetFds, GetTimeoutMs and Dispatch,
// as ZqWindowPortBase has them) stepped by the run loop.
#pragma once

#include "standalone/runloop/run_loop_source.h"

template <class Port>
class PortSource : public RunLoopSource {
 public:
  explicit PortSource(Port* port) : port_(port) {}
  std::vector<int> GetFds() const override { return port_->GetFds(); }
  uint32_t GetTimeoutMs() const override { return port_->GetTimeoutMs(); }
  void Dispatch() override { port_->Dispatch(); }

 private:
  Port* port_;
};
