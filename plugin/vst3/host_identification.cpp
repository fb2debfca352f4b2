/*
 * Maps the name a host reports to a host id, and reads the version out of a standalone name. Both
 * functions first narrow the name to 8-bit text and test it for the standalone prefix. Standalone
 * variants are told by how the name begins, other hosts by exact, case-sensitive equality; a null
 * or unmatched name gives kOther.
 */
#include "plugin/vst3/host_identification.h"

#include <cstring>

namespace {

constexpr const char* kStandalonePrefix = "Ironwake:";

// A host name as 8-bit text: each UTF-16 unit keeps its low byte, and
// reading stops after 127 units even without a terminator.
struct NarrowName {
  char text[128] = {};

  explicit NarrowName(const char16_t* name) {
    if (name == nullptr) return;
    // The zeroed array keeps a terminator after 127 units. U+0141 narrows to 'A'.
    for (int i = 0; i < 127 && name[i] != 0; ++i) text[i] = static_cast<char>(name[i] & 0xFF);
  }

  bool BeginsWith(const char* prefix) const { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }
  bool Is(const char* other) const { return std::strcmp(text, other) == 0; }
};

struct OutsideHost {
  const char* name;
  int32_t id;
};

// In the order they are tried.
constexpr OutsideHost kOutsideHosts[] = {
    {"REAPER", QvHostId::kReaper},
    {"PreSonus VST3 Host", QvHostId::kPreSonus},
    {"Live", QvHostId::kLive},
    {"Cubase", QvHostId::kCubase},
    {"SONAR Professional", QvHostId::kSonar},
    {"mixcraft8", QvHostId::kMixcraft},
    {"VST3PluginTestHost Standalone", QvHostId::kTestHost},
};

}  // namespace

int32_t QvIdentifyHost(const char16_t* name) {
  const NarrowName narrow(name);
  // A name with this prefix never reaches the table of outside hosts.
  if (narrow.BeginsWith(kStandalonePrefix)) {
    if (narrow.BeginsWith("Ironwake: Kesh")) return QvHostId::kStandaloneKesh;
    if (narrow.BeginsWith("Ironwake: Ulvo")) return QvHostId::kStandaloneUlvo;
    if (narrow.BeginsWith("Ironwake: Vorn")) return QvHostId::kStandaloneVorn;
    return QvHostId::kOther;
  }
  for (const OutsideHost& host : kOutsideHosts) {
    if (narrow.Is(host.name)) return host.id;
  }
  return QvHostId::kOther;
}

QvString QvParseStandaloneHostVersion(const char16_t* name) {
  const NarrowName narrow(name);
  if (!narrow.BeginsWith(kStandalonePrefix)) return QvString(narrow.text);
  // "Ironwake: Vorn/1.2" gives "1.2"; without a slash the whole narrowed name comes back.
  const char* slash = std::strchr(narrow.text, '/');
  return QvString(slash != nullptr ? slash + 1 : narrow.text);
}
