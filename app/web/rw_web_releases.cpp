/*
 * Asks the service for its release list and downloads the installer of one release. The list goes
 * through CallMethodGet, which adds the common parameters and parses the reply, and
 * CollectReleases then filters the data; the installer goes straight to DownloadFile.
 */
#include "app/web/rw_web.h"

bool RwWeb::ListReleases(uint32_t productsId, const QvString& buildString, const QvString& language,
                         QvVariant& releases) {
  // Emptied before the call, so a failed one leaves an empty array and no older list.
  releases.MakeArray();
  QvVariant params;
  params.MakeDictionary();
  if (!language.IsEmpty()) params.Member("lang") = QvVariant::FromCString(language.CStr());
  if (!buildString.IsEmpty()) params.Member("build_string") = QvVariant::FromCString(buildString.CStr());
  params.Member("count") = QvVariant(uint32_t{3});
  uint32_t major = 0;
  uint32_t minor = 0;
  params.Member("osname") = QvVariant::FromCString(GetOSNameAndVersion(&major, &minor).CStr());
  QvString version;
  version.Format("%u.%u", major, minor);
  params.Member("osver") = QvVariant::FromCString(version.CStr());
  if (productsId != 0) {
    params.Member("products_id") = QvVariant(productsId);
  } else {
    params.Member("products_id") = QvVariant::FromCString("all");
  }
  QvVariant data;
  if (!CallMethodGet("release/list", params, data)) return false;
  CollectReleases(data, releases);
  return true;
}

void RwWeb::CollectReleases(const QvVariant& data, QvVariant& releases) {
  releases.MakeArray();
  const QvVariant& list = data.MemberConst("releases");
  if (list.GetType() != kQvVariantArray) return;
  // A reply with 40 releases gives the first 16.
  const uint32_t count = list.GetCount() < kRwWebMaxReleases ? list.GetCount() : kRwWebMaxReleases;
  for (uint32_t i = 0; i < count; ++i) {
    QvVariant release(list.ElementAtConst(i));
    // An element of another type is appended too, without a "product".
    if (release.GetType() == kQvVariantDictionary) release.Member("product") = QvVariant(uint32_t{0});
    releases.GetArray()->Append(release);
  }
}

bool RwWeb::GetRelease(uint64_t releaseId, const QvString& path, void* context, QvHttpProgressCallback progress) {
  QvVariant params;
  params.MakeDictionary();
  params.Member("rid") = QvVariant(releaseId);
  // DownloadFile does not go through AddCommonParameters, so the token is added here, under
  // another key.
  if (!token_.IsEmpty()) params.Member("usid") = QvVariant::FromCString(token_.CStr());
  return DownloadFile("getrelease", params, path, context, progress);
}
