#include "app/web/qv_http_url.h"

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>

namespace {

// One part of a parsed URL as a QvString; false when the URL has no such part.
bool GetPart(CURLU* handle, CURLUPart part, unsigned int flags, QvString& out) {
  char* text = nullptr;
  if (curl_url_get(handle, part, &text, flags) != CURLUE_OK || text == nullptr) return false;
  out = text;
  curl_free(text);
  return true;
}

}  // namespace

bool QvParseHttpUrl(const QvString& text, QvHttpUrl& url) {
  CURLU* handle = curl_url();
  if (handle == nullptr) return false;
  QvHttpUrl parsed;
  QvString scheme;
  QvString port;
  bool ok = curl_url_set(handle, CURLUPART_URL, text.CStr(), 0) == CURLUE_OK &&
            GetPart(handle, CURLUPART_SCHEME, 0, scheme) && GetPart(handle, CURLUPART_HOST, 0, parsed.host) &&
            GetPart(handle, CURLUPART_PORT, CURLU_DEFAULT_PORT, port) &&
            GetPart(handle, CURLUPART_URL, 0, parsed.full);
  curl_url_cleanup(handle);
  if (!ok) return false;
  // The URL parser lowers the scheme, so these two spellings are the only ones.
  const bool http = std::strcmp(scheme.CStr(), "http") == 0;
  parsed.secure = std::strcmp(scheme.CStr(), "https") == 0;
  if (!http && !parsed.secure) return false;
  if (parsed.host.IsEmpty() || parsed.host.GetCharCount() > kQvHttpMaxHostLength) return false;
  parsed.port = static_cast<uint32_t>(std::strtoul(port.CStr(), nullptr, 10));
  url = parsed;
  return true;
}
