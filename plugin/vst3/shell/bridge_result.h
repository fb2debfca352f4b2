// Result codes of the controller-processor bridge. Zero or positive is
// success; any negative code not named here comes from the processing core
// and is passed through unchanged.
#pragma once

#include <cstdint>

namespace QvBridgeResult {

constexpr int32_t kOk = 0;
// No processor, or the message was not delivered.
constexpr int32_t kNotDelivered = -1;
// No message, attribute list or request token; also a full MIDI assignment
// list.
constexpr int32_t kNoMessage = -2;
// The interface's answer for an operation an implementation leaves out.
constexpr int32_t kNotProvided = -3;
// A bad argument, or a reply whose size does not match.
constexpr int32_t kBadArgument = -4;
// Another request holds the request turn.
constexpr int32_t kBusy = -100;
// No response in time.
constexpr int32_t kTimedOut = -101;

}  // namespace QvBridgeResult
