// libFuzzer harness: arbitrary bytes as a preset image, loaded and applied
// into the current slot and stored into the other; the bytes are the
// caller's and must not change.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "plugin/core/processor/tests/fuzz/processor_state_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QvPluginProcessor2& processor = FuzzProcessor();
  const std::vector<uint8_t> before(data, data + size);
  processor.Lock();
  processor.LoadPresetImage(data, size, true, -1);
  processor.LoadPresetImage(data, size, false, 1 - static_cast<int32_t>(processor.GetCurrentSlot()));
  uint8_t info[QvPluginProcessor2::kPresetInfoBytes];
  processor.GetPresetInfo(info);
  processor.Unlock();
  if (size > 0 && std::memcmp(before.data(), data, size) != 0) std::abort();
  return 0;
}
