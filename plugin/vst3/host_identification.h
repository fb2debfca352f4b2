// Which program hosts the plug-in, told from the name the host reports. The
// id travels with the instance: the processing core gets it at construction
// and the controller and editor ask the component for it.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"

namespace QvHostId {

constexpr int32_t kOther = 0;
constexpr int32_t kAax = 1;  // given by the AAX shell itself, never from a name
constexpr int32_t kCubase = 5;
constexpr int32_t kSonar = 6;
constexpr int32_t kMixcraft = 7;
constexpr int32_t kReaper = 8;
constexpr int32_t kPreSonus = 9;
constexpr int32_t kLive = 10;
constexpr int32_t kTestHost = 12;
constexpr int32_t kStandaloneKesh = 13;
constexpr int32_t kStandaloneUlvo = 14;
constexpr int32_t kStandaloneVorn = 15;

// The product's own standalone programs, of any variant.
constexpr bool IsOwnStandalone(int32_t hostId) {
  return hostId >= kStandaloneKesh && hostId <= kStandaloneVorn;
}

}  // namespace QvHostId

// The host id for a host name (UTF-16, NUL-terminated; no more than its first
// 127 units are read). Outside hosts must match a known name exactly; the
// own standalones are known by the beginning of theirs, "Ironwake: Vorn" and
// so on. Null or empty gives QvHostId::kOther.
int32_t QvIdentifyHost(const char16_t* name);

// The version text of an own standalone's name: what follows the first "/"
// ("Ironwake: Vorn/1.00.0" gives "1.00.0"). Without a "/", and for a name
// that is no standalone's, the whole name. Null gives the empty string. Names
// are read as QvIdentifyHost reads them.
QvString QvParseStandaloneHostVersion(const char16_t* name);
