/*
 * Judges release records and versions without touching the manager's state. Version text is packed
 * into one number, which the sync stores in each release as "qvversion"; the release with the
 * greatest number is the newest, and it is an update when it exceeds the component's own version.
 * Nothing here takes a lock, so a caller passing a record from the manager's list holds
 * componentLock_ meanwhile.
 */
#include <cstdio>

#include "app/web/qv_update_manager.h"

namespace {

// Lives at namespace scope because FindNewestRelease returns a reference to it.
const QvVariant kNoRelease;

// An integer of 0 to 2^32-1 (a bool as 0 or 1) as *value; false for other
// values and types.
bool ReadUInt32(const QvVariant& value, uint32_t* out) {
  switch (value.GetType()) {
    case kQvVariantBool:
      *out = value.ToBool() ? 1 : 0;
      return true;
    case kQvVariantInt8:
    case kQvVariantInt16:
    case kQvVariantInt32:
    case kQvVariantInt64: {
      // Widened first, so the range test sees the whole value: -1 and 4294967296 are refused
      // instead of wrapping.
      const int64_t v = value.ToInt64();
      if (v < 0 || v > int64_t{UINT32_MAX}) return false;
      *out = static_cast<uint32_t>(v);
      return true;
    }
    case kQvVariantUInt8:
    case kQvVariantUInt16:
    case kQvVariantUInt32:
    case kQvVariantUInt64: {
      const uint64_t v = value.ToUInt64();
      if (v > UINT32_MAX) return false;
      *out = static_cast<uint32_t>(v);
      return true;
    }
    default:
      return false;
  }
}

// Rests on the order of the variant's type numbers: a new type placed below kQvVariantUInt64 would
// count as an integer too.
bool IsInteger(const QvVariant& value) {
  return value.GetType() <= kQvVariantUInt64;
}

}  // namespace

QvPackedVersion QvUpdateManager::ParseVersionString(const char* text) {
  if (text == nullptr) return 0;
  // The patterns in order, each tried from zeroed fields; the C scanning
  // rules decide what each matches.
  int a = 0, b = 0, c = 0, d = 0;
  if (std::sscanf(text, "%d.%d.%d.%d", &a, &b, &c, &d) == 4) {
    // Every number counts by its low 8 bits, the fourth as a letter (1 "a").
    const uint8_t fourth = static_cast<uint8_t>(d);
    const uint8_t letter = fourth != 0 ? static_cast<uint8_t>(fourth + 96) : 0;
    const uint32_t minor = static_cast<uint8_t>(b);
    return QvPackVersion(static_cast<uint8_t>(a), minor / 10, minor % 10, static_cast<uint8_t>(c), letter);
  }
  int major = 0, tens = 0, units = 0, build = 0;
  char character = 0;
  auto pack = [&] {
    return QvPackVersion(static_cast<uint8_t>(major), static_cast<uint8_t>(tens), static_cast<uint8_t>(units),
                         static_cast<uint8_t>(build), static_cast<uint8_t>(character));
  };
  auto isLetter = [&] { return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z'); };
  // Three matches are enough because the letter is optional: "1.2.3" and "1.2.3b" both end here,
  // with build 0.
  if (std::sscanf(text, "%d.%1d.%1d%c", &major, &tens, &units, &character) >= 3) return pack();
  major = tens = units = build = 0;
  character = 0;
  // Takes "1.2b". Without the letter test "1.23" would stop here with "3" as its character.
  if (std::sscanf(text, "%d.%1d%c", &major, &tens, &character) == 3 && isLetter()) return pack();
  // A failed try leaves what it has read. Without this clear, the "3" read as a character from
  // "1.23" would still be there when the last pattern packs its fields.
  major = tens = units = build = 0;
  character = 0;
  // Takes "1.23b"; the letter test leaves "1.23.4", whose next character is a dot, to the last
  // pattern.
  if (std::sscanf(text, "%d.%1d%1d%c", &major, &tens, &units, &character) == 4 && isLetter()) return pack();
  major = tens = units = build = 0;
  character = 0;
  // The count is not tested, as unmatched fields stay 0: "1.10.5" gives 1, 1, 0, 5, and "2" gives
  // only the major number.
  std::sscanf(text, "%d.%1d%1d.%d%c", &major, &tens, &units, &build, &character);
  return pack();
}

// "qvversion" is not tested, because FetchReleaseList sets it from "version" after this check.
bool QvUpdateManager::IsUsableRelease(const QvVariant& release) {
  if (release.GetType() != kQvVariantDictionary) return false;
  const QvVariant& version = release.MemberConst("version");
  if (version.GetType() != kQvVariantString || version.GetString().GetByteLength() > kQvMaxReleaseVersionText) {
    return false;
  }
  uint32_t ignored = 0;
  for (const char* name : {"id", "release_date_unix"}) {
    const QvVariant& value = release.MemberConst(name);
    // Both numbers are optional; one that is present has to fit 32 bits.
    if (value.IsEmpty()) continue;
    if (!IsInteger(value) || !ReadUInt32(value, &ignored)) return false;
  }
  return true;
}

// The result refers into releases or to kNoRelease, so it must not be used after releases changes
// or goes.
const QvVariant& QvUpdateManager::FindNewestRelease(const QvVariant& releases) {
  const QvVariant* newest = &kNoRelease;
  uint32_t best = 0;
  for (uint32_t i = 0; i < releases.GetCount() && releases.GetType() == kQvVariantArray; ++i) {
    const QvVariant& release = releases.ElementAtConst(i);
    uint32_t rating = 0;
    if (release.GetType() != kQvVariantDictionary || !ReadUInt32(release.MemberConst("qvversion"), &rating)) {
      continue;
    }
    // Strictly greater, from a start of 0: ratings 5, 7, 7 pick the second record, and a rating of
    // 0 is never picked.
    if (rating > best) {
      best = rating;
      newest = &release;
    }
  }
  return *newest;
}

// Used as a sort order this puts the newest first. The date only breaks ties: equal versions dated
// 100 and 200 give 1.
int32_t QvUpdateManager::CompareReleases(const QvVariant& a, const QvVariant& b) {
  for (const char* name : {"qvversion", "release_date_unix"}) {
    const uint32_t left = a.MemberConst(name).ToUInt32();
    const uint32_t right = b.MemberConst(name).ToUInt32();
    if (left != right) return left < right ? 1 : -1;
  }
  return 0;
}

bool QvUpdateManager::IsUpdateAvailableIn(const QvVariant& component) {
  return GetUpdateInfoIn(component, nullptr, nullptr, nullptr);
}

bool QvUpdateManager::GetUpdateInfoIn(const QvVariant& component, uint32_t* releaseId, uint32_t* version,
                                      uint32_t* releaseTime) {
  uint32_t id = 0, newestVersion = 0, time = 0;
  bool newer = false;
  if (component.MemberConst("inSync").ToBool()) {
    const QvVariant& newest = FindNewestRelease(component.MemberConst("releases"));
    // Strictly below, so an installed version equal to the newest release is no update.
    if (!newest.IsEmpty() && component.MemberConst("version").ToUInt32() < newest.MemberConst("qvversion").ToUInt32()) {
      newer = true;
      id = newest.MemberConst("id").ToUInt32();
      newestVersion = newest.MemberConst("qvversion").ToUInt32();
      time = newest.MemberConst("release_date_unix").ToUInt32();
    }
  }
  // Written in every case, so a caller gets zeros, not old values, when there is no update. Null
  // pointers are skipped.
  if (releaseId != nullptr) *releaseId = id;
  if (version != nullptr) *version = newestVersion;
  if (releaseTime != nullptr) *releaseTime = time;
  return newer;
}

// Gives the id under which SyncComponents requests a component's releases; an unknown handle gives
// 0.
int32_t QvUpdateManager::GetServerProductId(uint32_t handle) {
  switch (handle) {
    case kQvProductHandleKesh:
      return 59;
    case kQvProductHandleUlvo:
      return 60;
    case kQvProductHandleVorn:
      return 61;
    default:
      return 0;
  }
}

QvString QvUpdateManager::GetVariantName(uint32_t handle) {
  switch (handle) {
    case kQvProductHandleKesh:
      return QvString("Kesh");
    case kQvProductHandleUlvo:
      return QvString("Ulvo");
    case kQvProductHandleVorn:
      return QvString("Vorn");
    default:
      return QvString("");
  }
}
