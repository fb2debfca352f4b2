// libFuzzer harness: arbitrary bytes as a host state, then the state the
// processor writes after it, which must be whole.
#include <cstdlib>

#include "plugin/core/processor/tests/fuzz/processor_state_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QvPluginProcessor2& processor = FuzzProcessor();
  processor.Lock();
  processor.SetState(data, size);
  QvBuffer out;
  if (processor.GetState(out) != 0 || out.GetLength() != QvStateChunks::kStateBytes) std::abort();
  processor.Unlock();
  return 0;
}
