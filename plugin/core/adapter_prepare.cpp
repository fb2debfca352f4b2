// The host's audio format as the adapter keeps it: the channel layout the
// preset builder and the descriptor lookup follow.
#include "plugin/core/core_result.h"
#include "plugin/core/k47_core_adapter.h"

namespace {

constexpr float kLowestRate = 100.0f;
constexpr float kHighestRate = 300000.0f;

}  // namespace

int32_t K47CoreAdapter::Prepare(float sampleRate, uint32_t maxBlockFrames, uint32_t numInputs,
                                uint32_t numOutputs) {
  // Comparisons with NaN are all false, so a rate that is no number fails.
  if (!(sampleRate >= kLowestRate && sampleRate <= kHighestRate)) return QvCoreResult::kBadArgument;
  (void)maxBlockFrames;
  (void)numInputs;
  monoOutput_ = numOutputs == 1;
  return 0;
}
