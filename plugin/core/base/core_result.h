#pragma once

#include <cstdint>

// Result codes of the processing core. Zero or positive is success; engine
// codes are moved below -1000000 so a caller can tell them from the core's own.
namespace QvCoreResult {

constexpr int32_t kAcceptedNothingDone = 2;
constexpr int32_t kBadArgument = -4;
constexpr int32_t kEngineFault = -5;
constexpr int32_t kNoEngineInstance = -1000007;

// An engine code c: 0 when c >= 0, -5 when it would not fit below -1000000,
// else c - 1000000.
int32_t FromEngine(int32_t engineCode);

}  // namespace QvCoreResult
