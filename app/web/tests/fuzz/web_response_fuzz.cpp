// libFuzzer harness: arbitrary bytes as a reply of the web service, read
// as the client reads it, and on success as a release list.
#include <cstddef>
#include <cstdint>

#include "app/web/rw_web.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RwWeb* web = RwWeb::GetInstance();
  QvBuffer reply;
  reply.Append(data, size);
  QvVariant result;
  if (web->ParseResponse("release/list", &reply, result)) {
    QvVariant releases;
    RwWeb::CollectReleases(result, releases);
    for (uint32_t i = 0; i < releases.GetCount(); ++i) {
      RwWeb::BuildQueryString(releases.ElementAtConst(i));
    }
  }
  return 0;
}
